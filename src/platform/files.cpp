#include "files.h"
#include "core/ansitext.h"
#include "core/failure.h"
#include "core/windowsnames.h"
#include "drivemap.h"
#include "processend.h"
#include "regularfile.h"
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path requireHostPath(const std::string& path) {
    const std::optional<fs::path> host = drivemap::hostPath(path);
    if (!host)
        throw Failure("the path names nothing: " + path);
    return *host;
}

// A folder's entries other than "." and "..", in the file system's order, with readdir: the type comes
// with the entry where the file system gives it, so a folder of many thousand names needs no stat each.
class FolderStream {
public:
    explicit FolderStream(const fs::path& folder) : m_dir(::opendir(folder.c_str())) {}
    ~FolderStream() {
        if (m_dir)
            ::closedir(m_dir);
    }
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;
    bool isOpen() const { return m_dir != nullptr; }
    bool failed() const { return m_failed; }

    // False at the end, or on a failure (failed() then says so, and errno why).
    bool next(std::string& name, bool& isDirectory) {
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(m_dir);
            if (!entry) {
                m_failed = errno != 0;
                return false;
            }
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            name = entry->d_name;
            isDirectory = entry->d_type == DT_DIR;
            // A link counts as what it leads to.
            struct stat status {};
            if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                ::fstatat(::dirfd(m_dir), entry->d_name, &status, 0) == 0)
                isDirectory = S_ISDIR(status.st_mode);
            return true;
        }
    }

private:
    DIR* m_dir;
    bool m_failed = false;
};

// The folder looked up as usual, the last name as written.
fs::path requireNewHostPath(const std::string& path) {
    const std::optional<fs::path> host = drivemap::newHostPath(path);
    if (!host)
        throw Failure("the path names nothing: " + path);
    return *host;
}

// sweep: remove what killed saves of this name left behind, which takes a look through the whole folder.
void writeWholeHostFile(const fs::path& target, const std::string& text, bool sweep);

std::string systemError(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now, so that a failing close is seen.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// Our own temporaries beside a target are named "." + its name + ".tmp-" + pid + "-" + counter.
std::string temporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

fs::path temporaryName(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.parent_path() /
           (temporaryPrefix(target) + std::to_string(getpid()) + "-" + std::to_string(counter++));
}

// The number that ends text, taken off it; nothing when text does not end in one of at most ten digits.
std::optional<uint64_t> takeNumber(std::string_view& text) {
    uint64_t number = 0;
    uint64_t scale = 1;
    std::size_t digits = 0;
    for (; digits < text.size() && digits <= 10; ++digits) {
        const char c = text[text.size() - 1 - digits];
        if (c < '0' || c > '9')
            break;
        number += uint64_t(c - '0') * scale;
        scale *= 10;
    }
    if (digits == 0 || digits > 10)
        return std::nullopt;
    text.remove_suffix(digits);
    return number;
}

// The process that made the temporary of this name, when the name is one of ours.
std::optional<pid_t> temporaryOwner(std::string_view name) {
    constexpr std::string_view marker = ".tmp-";
    constexpr uint64_t largestPid = 1u << 22; // the kernel's limit
    if (!takeNumber(name) || !name.ends_with('-'))
        return std::nullopt;
    name.remove_suffix(1);
    const std::optional<uint64_t> pid = takeNumber(name);
    if (!pid || *pid == 0 || *pid > largestPid || !name.ends_with(marker) ||
        name.size() < marker.size() + 2 || name[0] != '.')
        return std::nullopt;
    return pid_t(*pid);
}

// A temporary whose maker is gone was left by a save that was killed. Our own pid can only be an earlier
// process's: this process's saves hold writeLock() while their temporaries exist.
bool isStale(pid_t owner) {
    return owner == getpid() || (::kill(owner, 0) != 0 && errno == ESRCH);
}

std::mutex& writeLock() {
    static std::mutex lock;
    return lock;
}

// Removes what earlier, killed saves of the target left beside it.
void removeStaleTemporaries(const fs::path& target) {
    const std::string prefix = temporaryPrefix(target);
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const std::optional<pid_t> owner = temporaryOwner(name);
        if (owner && isStale(*owner))
            ::unlink(it->path().c_str());
    }
}

// The replaced file keeps its permissions; a new one has those of the umask.
void keepPermissions(int fd, const fs::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
}

bool linkUnnamed(int fd, const fs::path& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // Without /proc; this way needs the privilege to open files by descriptor.
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Writes the text into a file without a name and links the complete file into place, so that a save cut
// short leaves no name behind. A new file appears whole under its own name at once. An existing file can
// only be replaced by rename, which needs a name to move: the complete file holds a temporary name from
// the link to the rename, two calls apart. False when the file system has no unnamed files.
bool writeThroughUnnamedFile(const fs::path& target, const std::string& text) {
    FileDescriptor fd(::open(target.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return false;
    keepPermissions(fd.get(), target);
    if (!writeAll(fd.get(), text) || ::fsync(fd.get()) != 0)
        throw Failure(systemError("cannot write", target));
    if (linkUnnamed(fd.get(), target))
        return true;
    if (errno != EEXIST)
        return false;
    fs::path temporary = temporaryName(target);
    while (!linkUnnamed(fd.get(), temporary)) {
        if (errno != EEXIST)
            throw Failure(systemError("cannot write", target));
        temporary = temporaryName(target);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string message = systemError("cannot write", target);
        ::unlink(temporary.c_str());
        throw Failure(message);
    }
    return true;
}

// A new file beside the target that nobody else has: created exclusively, under the umask.
std::pair<fs::path, int> createTemporary(const fs::path& target) {
    for (;;) {
        const fs::path temporary = temporaryName(target);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return {temporary, fd};
    }
}

// Where unnamed files are missing: a named temporary, written, synced and renamed over the target.
void writeThroughNamedFile(const fs::path& target, const std::string& text) {
    auto [temporary, rawFd] = createTemporary(target);
    FileDescriptor fd(rawFd);
    if (fd.get() < 0)
        throw Failure(systemError("cannot create", temporary));
    keepPermissions(fd.get(), target);
    const bool written = writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    const bool closed = fd.close();
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string message = systemError("cannot write", target);
        ::unlink(temporary.c_str());
        throw Failure(message);
    }
}

void syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

// A listing leaves out the temporaries of saves, also those that killed saves left behind.
bool isListed(const std::string& name) {
    // A name without a GBK form, or one that a Windows path reads otherwise ("x\y", "a."), could only be
    // given back as a name of another file or of none: such entries are left out.
    return ansi::representable(name) && winnames::namesItself(name) && !temporaryOwner(name);
}

} // namespace

bool DirectoryExists(const std::string& path) {
    const std::optional<fs::path> host = drivemap::hostPath(path);
    return host && isDirectory(*host);
}

bool ForceDirectories(const std::string& path) {
    if (path.empty())
        throw Failure("cannot create a folder with an empty name");
    const drivemap::WindowsPath parsed = drivemap::parse(path);
    if (parsed.anchor == drivemap::WindowsPath::Relative) {
        // Folders are made from an existing first folder on: a relative path gives none to start from.
        const drivemap::WindowsPath first{parsed.anchor, 0, {parsed.components.front()}};
        const std::optional<fs::path> firstHost = drivemap::hostPath(first);
        if (!firstHost || !isDirectory(*firstHost))
            throw Failure("cannot create the folder " + path);
    }
    const std::optional<fs::path> host = drivemap::hostPath(parsed);
    if (!host)
        return false;
    std::error_code ec;
    fs::create_directories(*host, ec);
    return isDirectory(*host);
}

bool FileExists(const std::string& path) {
    const std::optional<fs::path> host = drivemap::hostPath(path);
    std::error_code ec;
    return host && fs::exists(*host, ec) && !fs::is_directory(*host, ec);
}

std::vector<FoundEntry> FindEntries(const std::string& folder) {
    const std::optional<fs::path> host = drivemap::hostPath(folder);
    if (!host)
        return {};
    FolderStream stream(*host);
    if (!stream.isOpen())
        throw Failure(systemError("cannot list", *host));
    std::vector<FoundEntry> entries{{".", true, false}, {"..", true, false}};
    std::string name;
    bool isDirectory = false;
    while (stream.next(name, isDirectory)) {
        if (!isListed(name))
            continue;
        entries.push_back({ansi::fromUtf8(name), isDirectory, name[0] == '.'});
    }
    if (stream.failed())
        throw Failure(systemError("cannot list", *host));
    return entries;
}

std::string ReadWholeFile(const std::string& path) {
    return ReadFileStart(path, std::string::npos);
}

std::string ReadFileStart(const std::string& path, std::size_t limit) {
    const fs::path host = requireHostPath(path);
    RegularFile file(host);
    if (!file.isOpen())
        throw Failure("cannot open " + file.error());
    std::string text;
    if (!file.read(limit, text))
        throw Failure("cannot read " + host.string() + ": " + file.error());
    return text;
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    writeWholeHostFile(requireHostPath(path), text, true);
}

void WriteNewFile(const std::string& path, const std::string& text) {
    // Its caller has just read the folder for the name; a second read only to sweep would double the
    // cost on a large folder. A later save that replaces the file sweeps its name.
    writeWholeHostFile(requireNewHostPath(path), text, false);
}

namespace {

void writeWholeHostFile(const fs::path& target, const std::string& text, bool sweep) {
    // A lost desktop ends the process only once the file is whole, or left as it was.
    const UnbrokenWrite unbroken;
    if (isDirectory(target))
        throw Failure("a folder is in the way: " + target.string());
    const std::lock_guard<std::mutex> lock(writeLock());
    if (sweep)
        removeStaleTemporaries(target);
    if (!writeThroughUnnamedFile(target, text))
        writeThroughNamedFile(target, text);
    syncFolder(target.parent_path());
}

} // namespace

BOOL DeleteFileA(const std::string& path) {
    const std::optional<fs::path> host = drivemap::hostPath(path);
    if (!host || isDirectory(*host))
        return 0;
    // A file that nobody may write is a read-only file, which a delete leaves alone; root included.
    struct stat status {};
    if (::lstat(host->c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0)
        return 0;
    return ::unlink(host->c_str()) == 0 ? 1 : 0;
}

BOOL MoveFileA(const std::string& existing, const std::string& newName) {
    const std::optional<fs::path> from = drivemap::hostPath(existing);
    const drivemap::WindowsPath parsedTarget = drivemap::parse(newName);
    const std::optional<fs::path> to = newName.empty() ? std::nullopt : drivemap::hostPath(parsedTarget);
    if (!from || !to || !pathExists(*from) || parsedTarget.components.empty())
        return 0;
    fs::path target = *to;
    std::error_code ec;
    if (pathExists(target)) {
        // The target is found without regard to case: a new name that differs only in case names the
        // file itself, which is then renamed to the name as written.
        if (!fs::equivalent(*from, target, ec) ||
            from->filename() == fs::path(parsedTarget.components.back()))
            return 0;
        target = target.parent_path() / parsedTarget.components.back();
        return ::rename(from->c_str(), target.c_str()) == 0 ? 1 : 0;
    }
    if (::renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 1;
    if (errno != EINVAL && errno != ENOSYS)
        return 0;
    // A file system without the no-replace rename: the check above has to do.
    return ::rename(from->c_str(), target.c_str()) == 0 ? 1 : 0;
}

DWORD GetLogicalDriveStringsA(DWORD bufferLength, char* buffer) {
    std::string roots;
    for (char letter : drivemap::drives())
        roots += std::string{letter, ':', '\\', '\0'};
    const DWORD count = DWORD(roots.size());
    if (!buffer || bufferLength < count + 1)
        return count + 1;
    std::memcpy(buffer, roots.data(), roots.size());
    buffer[count] = '\0';
    return count;
}

std::string ProgramFolder() {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    const std::string folder = drivemap::windowsPath(executable.parent_path());
    return folder.empty() ? folder : ansi::includeTrailingBackslash(folder);
}

std::string CurrentDirectory() {
    std::error_code ec;
    return drivemap::windowsPath(fs::current_path(ec));
}
