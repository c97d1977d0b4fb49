/*
 * Judges single parts of Windows paths by their text alone, without touching the disk. isValidPart
 * is the central test and expects a part whose trailing blanks and dots are already gone.
 * namesItself checks that condition first, then applies the same test.
 */
#include "windowsnames.h"
#include "ansitext.h"

namespace winnames {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

bool isRefusedByte(char c) {
    // Where char is signed, bytes of UTF-8 characters beyond ASCII are negative and would pass for
    // control characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20)
        return true;
    for (char refused : std::string_view("<>:\"/\\|?*"))
        if (c == refused)
            return true;
    return false;
}

} // namespace

std::string_view withoutTrailingBlanksAndDots(std::string_view part) {
    while (!part.empty() && (part.back() == ' ' || part.back() == '.'))
        part.remove_suffix(1);
    return part;
}

bool isReservedDeviceName(std::string_view part) {
    // The device is named by what comes before the first dot, blanks before the dot not counted.
    std::string_view base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    const std::string upper = ansi::upperAscii(base);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return true;
    // The size test comes first so that upper[3] exists; "COM0" and "COM10" are ordinary names.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

bool isValidPart(std::string_view part) {
    if (part.empty() || part.find(replacementCharacter) != std::string_view::npos)
        return false;
    for (char c : part)
        if (isRefusedByte(c))
            return false;
    return !isReservedDeviceName(part) && utf16Length(part) <= MaxComponent;
}

bool namesItself(std::string_view name) {
    return withoutTrailingBlanksAndDots(name) == name && isValidPart(name);
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            ++units; // a character starts here
        // The lead byte of a four-byte character counts a second time: F0 9F 98 80 gives 2 units,
        // its three continuation bytes none.
        if (byte >= 0xF0)
            ++units; // beyond the basic plane: a surrogate pair
    }
    return units;
}

} // namespace winnames
