#include "bannercheck.h"
#include "ansitext.h"

#include <array>

namespace {

// Matched as code page 936 bytes; the Chinese words hold no capital letter byte, so lowering leaves them.
constexpr std::array<std::string_view, 5> ErrorWords = {
    "\xD5\xD2\xB2\xBB\xB5\xBD\xCD\xF8\xD2\xB3", // page cannot be found
    "\xCE\xDE\xB7\xA8",                         // unable
    "\xC8\xA1\xCF\xFB",                         // cancel
    "not found",
    "notfound",
};

} // namespace

bool BannerPageFailed(std::string_view gbkBodyMarkup) {
    const std::string lowered = ansi::lowerAscii(gbkBodyMarkup);
    for (std::string_view word : ErrorWords)
        if (lowered.find(word) != std::string::npos)
            return true;
    return false;
}
