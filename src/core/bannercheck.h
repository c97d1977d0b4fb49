#pragma once
// The banner page check on the body's markup (GBK bytes).
#include <string_view>

// True when the lower-cased markup contains one of the error words.
bool BannerPageFailed(std::string_view gbkBodyMarkup);
