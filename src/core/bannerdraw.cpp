#include "bannerdraw.h"

BannerChoice ChooseBanner(int draw, bool bannerWShown) {
    if (draw > 65)
        return BannerChoice::PageN;
    if (draw > 18)
        return bannerWShown ? BannerChoice::PageN : BannerChoice::PageW;
    return BannerChoice::Nothing;
}
