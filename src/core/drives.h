#pragma once
#include <string>
#include <string_view>

// The drive check's walk over a list of roots ("C:\<NUL>D:\<NUL><NUL>"), count characters as the
// platform returned them: true when one root equals the upper-cased drive text followed by "\".
// Reads count + 1 characters of roots: the caller makes sure the buffer holds them.
bool DriveListHas(const char* roots, int count, std::string_view drive);

// "C:" of "C:\x", "\\server\share" of "\\server\share\x", else empty.
std::string DrivePart(std::string_view folder);
