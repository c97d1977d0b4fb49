#include "drives.h"
#include "ansitext.h"

bool DriveListHas(const char* roots, int count, std::string_view drive) {
    if (roots == nullptr || count <= 0)
        return false;
    const std::string wanted = ansi::upperAscii(ansi::trim(drive) + "\\");
    bool found = false;
    std::string piece;
    // count + 1 characters, so that the list's closing NUL ends the last piece as well.
    for (int i = 0; i <= count; ++i) {
        if (roots[i] != '\0') {
            piece += roots[i];
            continue;
        }
        if (ansi::upperAscii(piece) == wanted)
            found = true;
        piece.clear();
    }
    return found;
}

namespace {

// Index of the next '\' at or after from that is not the second byte of a double-byte character.
std::size_t nextBackslash(std::string_view s, std::size_t from) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (ansi::isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size())
            ++i;
        else if (s[i] == '\\')
            return i;
    }
    return std::string_view::npos;
}

} // namespace

std::string DrivePart(std::string_view folder) {
    if (folder.size() >= 2 && folder[1] == ':')
        return std::string(folder.substr(0, 2));
    if (!folder.starts_with("\\\\"))
        return {};
    // Two backslashes, the server, a backslash and the share; the backslash after the share is left out.
    std::size_t afterServer = nextBackslash(folder, 2);
    if (afterServer == std::string_view::npos)
        return std::string(folder);
    std::size_t afterShare = nextBackslash(folder, afterServer + 1);
    return std::string(folder.substr(0, afterShare));
}
