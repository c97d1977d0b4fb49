// Any path text: the folder and name parts put together give the path back, the name holds no separator,
// the doubled-backslash rule only drops backslashes, the drive part is the path's own beginning, and the
// drive check finds a drive whose root the list holds.
#include "core/ansitext.h"
#include "core/drives.h"

#include <algorithm>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::string withoutBackslashes(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '\\')
            out += c;
    return out;
}

// Backslashes that are not the second byte of a double-byte character.
std::size_t separators(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (ansi::isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size())
            ++i;
        else if (s[i] == '\\')
            ++count;
    }
    return count;
}

void checkParts(const std::string& path) {
    const std::string folder = ansi::extractFilePath(path);
    const std::string name = ansi::extractFileName(path);
    check(folder + name == path);
    check(folder.empty() || folder.back() == '\\' || folder.back() == ':');
    check(ansi::lastDelimiter(name, "\\:") == std::string::npos);
}

void checkCollapse(const std::string& path) {
    const std::string collapsed = ansi::collapseDoubleBackslashes(path);
    check(withoutBackslashes(collapsed) == withoutBackslashes(path));
    const std::size_t dropped = path.size() - collapsed.size();
    check(collapsed.size() <= path.size() && 2 * dropped <= separators(path));
    if (path.find("\\\\") == std::string::npos)
        check(collapsed == path);
}

void checkDrivePart(const std::string& path) {
    const std::string drive = DrivePart(path);
    check(path.starts_with(drive));
    if (path.size() >= 2 && path[1] == ':')
        check(drive == path.substr(0, 2));
    else if (path.starts_with("\\\\"))
        check(drive.starts_with("\\\\") && separators(drive.substr(2)) <= 1);
    else
        check(drive.empty());
}

// roots as the platform gives them: each root closed by a NUL, the list by one more.
void checkDriveList(FuzzedDataProvider& input, const std::string& drive) {
    std::string roots;
    for (int i = input.ConsumeIntegralInRange(0, 4); i > 0; --i)
        roots += input.ConsumeRandomLengthString(6) + '\0';
    DriveListHas(roots.c_str(), static_cast<int>(roots.size()), drive);
    if (drive.find('\0') == std::string::npos) {
        roots += ansi::lowerAscii(ansi::trim(drive)) + "\\" + '\0';
        check(DriveListHas(roots.c_str(), static_cast<int>(roots.size()), drive));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string drive = input.ConsumeRandomLengthString(8);
    checkDriveList(input, drive);
    const std::string path = input.ConsumeRemainingBytesAsString();
    checkParts(path);
    checkCollapse(path);
    checkDrivePart(path);
    return 0;
}
