#pragma once

enum class BannerChoice { Nothing, PageN, PageW };

// The rotation's decision for a draw of 0..99: above 65 page N, 19..65 page W the first time and N after,
// 18 or less nothing.
BannerChoice ChooseBanner(int draw, bool bannerWShown);
