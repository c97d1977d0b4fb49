#pragma once
// Windows paths on the host: the folder $XDG_DATA_HOME/jaqvantrel/dosdevices (default
// ~/.local/share/...) holds one symbolic link a drive, "c:" -> ../drive_c and "z:" -> /, made on first
// use. The logical drives are exactly the links present.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace drivemap {

std::filesystem::path deviceFolder();
// Upper-case letters of the drives present, in order.
std::vector<char> drives();
// The host path (UTF-8) a Windows path names: a relative path from the current directory, each component
// matched exactly first and then without regard to case. Nothing for a path on no mapped drive, and for
// one that Windows refuses (a part it cannot name, a path of MAX_PATH characters or more).
std::optional<std::filesystem::path> hostPath(const std::string& windowsPath);
// The same for a path whose last part the caller knows to be missing in any letter case: that part is taken
// as written, without looking its folder through for it.
std::optional<std::filesystem::path> newHostPath(const std::string& windowsPath);
// A host path in Windows form, through the drive whose target is its longest prefix.
std::string windowsPath(const std::filesystem::path& host);

// A Windows path taken apart: where it starts and its components (UTF-8, separators dropped, and each
// component's trailing blanks and dots too, as Windows reads them).
struct WindowsPath {
    enum Anchor { Relative, CurrentDriveRoot, DriveRoot, Network } anchor;
    char drive; // for DriveRoot, as written
    std::vector<std::string> components;
};
WindowsPath parse(const std::string& windowsPath);
std::optional<std::filesystem::path> hostPath(const WindowsPath& path);

} // namespace drivemap
