#include "files.h"
#include "core/ansitext.h"
#include "core/failure.h"
#include "drivemap.h"
#include "processend.h"
#include "regularfile.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
        throw Failure("no such drive: " + path);
    return *host;
}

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

// A new file beside the target that nobody else has: created exclusively, under the umask.
std::pair<fs::path, int> createTemporary(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        const fs::path temporary =
            target.parent_path() / ("." + target.filename().string() + ".tmp-" + std::to_string(getpid()) +
                                    "-" + std::to_string(counter++));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return {temporary, fd};
    }
}

void syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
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
    std::error_code ec;
    fs::directory_iterator it(*host, ec);
    if (ec)
        throw Failure("cannot list " + host->string() + ": " + ec.message());
    std::vector<FoundEntry> entries{{".", true, false}, {"..", true, false}};
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A name without a GBK form could only be given back altered, and the altered name would then
        // address another file or none: such entries are left out.
        if (!ansi::representable(name))
            continue;
        std::error_code statusError;
        entries.push_back({ansi::fromUtf8(name), it->is_directory(statusError), name[0] == '.'});
    }
    if (ec)
        throw Failure("cannot list " + host->string() + ": " + ec.message());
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
    // A lost desktop ends the process only once the file is whole, or left as it was.
    const UnbrokenWrite unbroken;
    const fs::path target = requireHostPath(path);
    if (isDirectory(target))
        throw Failure("a folder is in the way: " + target.string());
    auto [temporary, rawFd] = createTemporary(target);
    FileDescriptor fd(rawFd);
    if (fd.get() < 0)
        throw Failure(systemError("cannot create", temporary));
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(fd.get(), old.st_mode & 07777); // the replaced file keeps its permissions
    const bool written = writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    const bool closed = fd.close();
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string message = systemError("cannot write", target);
        ::unlink(temporary.c_str());
        throw Failure(message);
    }
    syncFolder(target.parent_path());
}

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
    std::string folder = drivemap::windowsPath(executable.parent_path());
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

std::string CurrentDirectory() {
    std::error_code ec;
    return drivemap::windowsPath(fs::current_path(ec));
}
