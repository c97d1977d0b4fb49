#include "core/bannerdraw.h"

#include <gtest/gtest.h>

namespace {

TEST(BannerDraw, chooseBanner_thresholds) {
    struct Case {
        int draw;
        bool shown;
        BannerChoice choice;
    };
    const Case cases[] = {
        {0, false, BannerChoice::Nothing}, {18, false, BannerChoice::Nothing},
        {18, true, BannerChoice::Nothing}, {19, false, BannerChoice::PageW},
        {65, false, BannerChoice::PageW},  {19, true, BannerChoice::PageN},
        {65, true, BannerChoice::PageN},   {66, false, BannerChoice::PageN},
        {99, false, BannerChoice::PageN},  {66, true, BannerChoice::PageN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseBanner(c.draw, c.shown), c.choice) << c.draw << (c.shown ? " shown" : "");
}

} // namespace
