#include "regularfile.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string notPlain(const std::filesystem::path& path) {
    return path.string() + ": not a plain file";
}

} // namespace

RegularFile::RegularFile(const std::filesystem::path& path) {
    // Looked at before the open, so that no device is ever opened; checked again on the open file, which
    // may have been replaced in between. O_NONBLOCK keeps that open from waiting for a pipe's writer.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        m_error = path.string() + ": " + std::strerror(errno);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        m_error = notPlain(path);
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_error = path.string() + ": " + std::strerror(errno);
        return;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        m_error = notPlain(path);
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_size = std::uint64_t(status.st_size);
}

RegularFile::~RegularFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RegularFile::read(std::size_t limit, std::string& text) {
    text.clear();
    text.reserve(std::size_t(std::min<std::uint64_t>(m_size, limit)));
    char buffer[65536];
    while (text.size() < limit) {
        const ssize_t n = ::read(m_fd, buffer, std::min(sizeof buffer, limit - text.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    return true;
}
