// Any bytes taken as GBK and as UTF-8: the conversions never crash, always give well-formed text, and
// round-trip whatever the other side can hold.
#include "core/ansitext.h"

#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Well-formed UTF-8: shortest forms only, no surrogates, nothing beyond U+10FFFF.
bool wellFormedUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        const unsigned char c = byte(i);
        const std::size_t length = c < 0x80                ? 1
                                   : c >= 0xC2 && c < 0xE0 ? 2
                                   : c >= 0xE0 && c < 0xF0 ? 3
                                   : c >= 0xF0 && c < 0xF5 ? 4
                                                           : 0;
        if (length == 0 || i + length > s.size())
            return false;
        uint32_t code = length == 1 ? c : c & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return false;
            code = code << 6 | (byte(i + k) & 0x3Fu);
        }
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // As GBK: every byte that starts no character becomes U+FFFD; a text without any comes back exactly.
    const std::string utf8 = ansi::toUtf8(bytes);
    check(wellFormedUtf8(utf8));
    if (utf8.find(Replacement) == std::string::npos)
        check(ansi::fromUtf8(utf8) == bytes);

    // As UTF-8: what GBK cannot hold becomes '?', so the GBK text always reads back without a U+FFFD;
    // text that GBK can hold comes back exactly.
    const std::string gbk = ansi::fromUtf8(bytes);
    const std::string back = ansi::toUtf8(gbk);
    check(back.find(Replacement) == std::string::npos);
    if (ansi::representable(bytes)) {
        check(wellFormedUtf8(bytes));
        check(back == bytes);
    }
    return 0;
}
