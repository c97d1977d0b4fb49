#include "drivemap.h"
#include "core/ansitext.h"
#include "core/windowsnames.h"
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

namespace drivemap {
namespace {

fs::path dataHome() {
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return fs::path(home && home[0] ? home : "/") / ".local" / "share";
}

// Builds the default drives in a folder of its own and renames it into place, so that a run that is cut
// short never leaves a drive folder without its drives.
void makeDefaultDrives(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder.parent_path() / "drive_c", ec);
    const fs::path staging = folder.parent_path() / ("dosdevices.new-" + std::to_string(getpid()));
    fs::remove_all(staging, ec);
    fs::create_directory(staging, ec);
    fs::create_directory_symlink("../drive_c", staging / "c:", ec);
    fs::create_directory_symlink("/", staging / "z:", ec);
    fs::rename(staging, folder, ec);
    if (ec)
        fs::remove_all(staging, ec);
}

fs::path existingDeviceFolder() {
    const fs::path folder = deviceFolder();
    std::error_code ec;
    if (!fs::exists(folder, ec))
        makeDefaultDrives(folder);
    return folder;
}

bool isDriveName(const std::string& name) {
    return name.size() == 2 && name[1] == ':' &&
           ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Where the drive's link leads; the link's own target when that does not exist (yet).
std::optional<fs::path> driveTarget(char letter) {
    const fs::path folder = existingDeviceFolder();
    std::error_code ec;
    for (char c : {lower(letter), upper(letter)}) {
        const fs::path link = folder / std::string{c, ':'};
        const fs::file_status status = fs::symlink_status(link, ec);
        if (!fs::exists(status))
            continue;
        fs::path target = fs::canonical(link, ec);
        if (!ec)
            return target;
        if (!fs::is_symlink(status))
            return link;
        const fs::path written = fs::read_symlink(link, ec);
        if (ec)
            return std::nullopt;
        return written.is_absolute() ? written.lexically_normal() : (folder / written).lexically_normal();
    }
    return std::nullopt;
}

bool isPrefix(const fs::path& prefix, const fs::path& path) {
    auto p = path.begin();
    for (const fs::path& part : prefix) {
        if (part.empty())
            continue; // a trailing separator
        if (p == path.end() || *p != part)
            return false;
        ++p;
    }
    return true;
}

std::size_t depth(const fs::path& path) {
    return std::size_t(std::distance(path.begin(), path.end()));
}

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QString folded(const std::string& utf8) {
    return QString::fromStdString(utf8).toCaseFolded();
}

// The entry of dir called name: the exact name first, else the first name in byte order that matches
// without regard to case; the exact name again when there is none.
fs::path matchComponent(const fs::path& dir, const std::string& name) {
    const fs::path exact = dir / name;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(exact, ec)))
        return exact;
    const QString wanted = folded(name);
    const bool asciiName = isAscii(name);
    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // Two ASCII names match when their letters do; only a name with other characters needs the full
        // folding (some of them fold to ASCII letters).
        const bool matches = asciiName && isAscii(candidate) ? ansi::equalsIgnoreAsciiCase(candidate, name)
                                                             : folded(candidate) == wanted;
        if (matches && (!best || candidate < *best))
            best = candidate;
    }
    return best ? dir / *best : exact;
}

// floor: how many components of the start ".." never removes (the drive's root).
fs::path resolve(const fs::path& base, std::size_t floor, const std::vector<std::string>& components) {
    fs::path current = base;
    for (const std::string& component : components) {
        if (component == ".")
            continue;
        if (component == "..") {
            if (depth(current) > floor)
                current = current.parent_path();
            continue;
        }
        current = matchComponent(current, component);
    }
    return current;
}

std::optional<char> currentDrive() {
    std::error_code ec;
    const std::string current = windowsPath(fs::current_path(ec));
    if (ec || current.size() < 2)
        return std::nullopt;
    return current[0];
}

// A part as Windows reads it: trailing blanks and dots dropped; "." and ".." stay what they are.
std::string storedPart(const std::string& part) {
    if (part == "." || part == "..")
        return part;
    return std::string(winnames::withoutTrailingBlanksAndDots(part));
}

// The length of the full path as Windows measures it: "C:", then a backslash and each part left once
// "." and ".." are applied; a relative path counts from the current directory.
std::size_t fullPathLength(const WindowsPath& path) {
    std::vector<std::size_t> parts;
    if (path.anchor == WindowsPath::Relative) {
        std::error_code ec;
        for (const std::string& part : parse(windowsPath(fs::current_path(ec))).components)
            parts.push_back(winnames::utf16Length(part));
    }
    for (const std::string& part : path.components) {
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (part != ".") {
            parts.push_back(winnames::utf16Length(part));
        }
    }
    std::size_t length = parts.empty() ? 3 : 2;
    for (std::size_t part : parts)
        length += 1 + part;
    return length;
}

// Windows refuses a path with a part it cannot name, and one that is too long: such a path names nothing.
bool windowsAccepts(const WindowsPath& path) {
    for (const std::string& part : path.components)
        if (part != "." && part != ".." && !winnames::isValidPart(part))
            return false;
    return fullPathLength(path) < winnames::MaxPath;
}

} // namespace

fs::path deviceFolder() {
    return dataHome() / "jaqvantrel" / "dosdevices";
}

std::vector<char> drives() {
    std::vector<char> letters;
    std::error_code ec;
    for (fs::directory_iterator it(existingDeviceFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isDriveName(name))
            letters.push_back(upper(name[0]));
    }
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    return letters;
}

WindowsPath parse(const std::string& windowsPath) {
    const std::string text = ansi::toUtf8(windowsPath);
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    WindowsPath parsed{WindowsPath::Relative, 0, {}};
    std::size_t pos = 0;
    if (text.size() >= 2 && isSeparator(text[0]) && isSeparator(text[1])) {
        parsed.anchor = WindowsPath::Network;
        pos = 2;
    } else if (text.size() >= 2 && text[1] == ':') {
        parsed.anchor = WindowsPath::DriveRoot;
        parsed.drive = text[0];
        pos = 2;
    } else if (!text.empty() && isSeparator(text[0])) {
        parsed.anchor = WindowsPath::CurrentDriveRoot;
        pos = 1;
    }
    while (pos < text.size()) {
        std::size_t next = pos;
        while (next < text.size() && !isSeparator(text[next]))
            ++next;
        const std::string part = storedPart(text.substr(pos, next - pos));
        if (!part.empty())
            parsed.components.push_back(part);
        pos = next + 1;
    }
    return parsed;
}

std::optional<fs::path> hostPath(const WindowsPath& path) {
    if (!windowsAccepts(path))
        return std::nullopt;
    std::optional<fs::path> base;
    std::size_t floor = 0;
    switch (path.anchor) {
    case WindowsPath::Network:
        return std::nullopt;
    case WindowsPath::DriveRoot:
        base = isDriveName(std::string{path.drive, ':'}) ? driveTarget(path.drive) : std::nullopt;
        floor = base ? depth(*base) : 0;
        break;
    case WindowsPath::CurrentDriveRoot:
        if (const std::optional<char> drive = currentDrive())
            base = driveTarget(*drive);
        floor = base ? depth(*base) : 0;
        break;
    case WindowsPath::Relative: {
        std::error_code ec;
        base = fs::current_path(ec);
        if (ec)
            return std::nullopt;
        floor = 1;
        break;
    }
    }
    if (!base)
        return std::nullopt;
    return resolve(*base, floor, path.components);
}

std::optional<fs::path> hostPath(const std::string& windowsPath) {
    if (windowsPath.empty() || windowsPath.find('\0') != std::string::npos)
        return std::nullopt;
    return hostPath(parse(windowsPath));
}

std::optional<fs::path> newHostPath(const std::string& windowsPath) {
    if (windowsPath.empty() || windowsPath.find('\0') != std::string::npos)
        return std::nullopt;
    WindowsPath parsed = parse(windowsPath);
    if (!windowsAccepts(parsed))
        return std::nullopt;
    if (parsed.components.empty() || parsed.components.back() == "." || parsed.components.back() == "..")
        return hostPath(parsed);
    const std::string name = parsed.components.back();
    parsed.components.pop_back();
    const std::optional<fs::path> folder = hostPath(parsed);
    if (!folder)
        return std::nullopt;
    return *folder / name;
}

std::string windowsPath(const fs::path& host) {
    std::error_code ec;
    fs::path path = host.is_absolute() ? host : fs::current_path(ec) / host;
    const fs::path canonical = fs::weakly_canonical(path, ec);
    path = ec ? path.lexically_normal() : canonical;

    std::optional<char> best;
    fs::path bestTarget;
    for (char letter : drives()) {
        const std::optional<fs::path> target = driveTarget(letter);
        if (target && isPrefix(*target, path) && (!best || depth(*target) > depth(bestTarget))) {
            best = letter;
            bestTarget = *target;
        }
    }
    if (!best)
        return {};
    std::string text{*best, ':', '\\'};
    const fs::path relative = path.lexically_relative(bestTarget);
    bool first = true;
    for (const fs::path& part : relative) {
        if (part.empty() || part == ".")
            continue;
        if (!first)
            text += '\\';
        text += part.string();
        first = false;
    }
    return ansi::fromUtf8(text);
}

} // namespace drivemap
