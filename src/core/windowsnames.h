#pragma once
// What the Windows file system accepts as the part of a path between two separators, and how it reads a
// part: the rules our file services apply before a Windows path reaches the host. Parts are UTF-8.
#include <cstddef>
#include <string_view>

namespace winnames {

// A whole path holds fewer characters than this (its closing NUL takes the last place).
constexpr std::size_t MaxPath = 260;
// The longest part, in characters.
constexpr std::size_t MaxComponent = 255;

// The part as the file system stores it: trailing blanks and dots are dropped ("rec. " is "rec").
std::string_view withoutTrailingBlanksAndDots(std::string_view part);
// CON, PRN, AUX, NUL, COM1..COM9 and LPT1..LPT9 in any case, with or without an extension.
bool isReservedDeviceName(std::string_view part);
// A part (trailing blanks and dots already dropped) that may name a file or folder: not empty, none of
// < > : " / \ | ? * and no control character, no character that came from bytes the code page does not
// hold (U+FFFD), no device name, at most MaxComponent characters.
bool isValidPart(std::string_view part);
// True when a host entry's name, used as a part of a Windows path, names that entry again: listings show
// only such names.
bool namesItself(std::string_view name);
// Characters as Windows counts them (UTF-16 code units).
std::size_t utf16Length(std::string_view utf8);

} // namespace winnames
