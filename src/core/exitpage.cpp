#include "exitpage.h"
#include "ansitext.h"
#include "webaddress.h"

namespace {
constexpr std::string_view StartMarker = "jaqexitpop_";
constexpr std::string_view EndMarker = "_jaqexitpop";
} // namespace

std::string ExitPageAddress(std::string_view gbkBodyMarkup) {
    // Only the first occurrence of each marker counts; the end is not searched after the start.
    std::size_t start = gbkBodyMarkup.find(StartMarker);
    std::size_t end = gbkBodyMarkup.find(EndMarker);
    if (start == std::string_view::npos || end == std::string_view::npos)
        return {};
    std::size_t first = start + StartMarker.size();
    if (end < first)
        return {};
    std::string address = ansi::trim(gbkBodyMarkup.substr(first, end - first));
    return IsWebAddress(address) ? address : std::string();
}
