#pragma once
// Text of the program is held as code page 936 (GBK) bytes in std::string. These helpers treat a
// double-byte character as one unit where the program takes paths apart.
#include <string>
#include <string_view>

namespace ansi {

// First byte of a double-byte character (0x81..0xFE).
inline bool isLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

// GBK -> UTF-8; bytes that form no character become U+FFFD. The user-defined areas become the
// private-use area from U+E000, as Windows maps them, and back.
std::string toUtf8(std::string_view gbk);
// UTF-8 -> GBK; characters GBK cannot hold become '?'.
std::string fromUtf8(std::string_view utf8);
// True when every character of the UTF-8 text has a GBK form.
bool representable(std::string_view utf8);

// Index of the last byte that is one of delims and not the second byte of a double-byte character;
// npos when there is none.
std::size_t lastDelimiter(std::string_view s, std::string_view delims);
// Everything up to and including the last '\' or ':'; empty when there is none.
std::string extractFilePath(std::string_view s);
// Everything after the last '\' or ':'.
std::string extractFileName(std::string_view s);
// The text with a "\" added unless its last character is one: the second byte of a double-byte character
// is never taken for it.
std::string includeTrailingBackslash(std::string_view s);
// Replaces every "\\" by "\", searching from the left (three in a row become two).
std::string collapseDoubleBackslashes(std::string_view s);

// Removes bytes 0..32 (blanks and control characters) at both ends.
std::string trim(std::string_view s);
// Only the letters a..z / A..Z change.
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);
// Equal when only the case of the letters a..z differs.
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);

} // namespace ansi
