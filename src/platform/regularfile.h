#pragma once
// A file opened for reading only when it is a plain file. A named pipe with no writer would hold open()
// or read() for ever, and a device such as /dev/zero never ends: such entries, sockets and folders are
// refused at once, as a file that cannot be read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Why the file is not open.
    const std::string& error() const { return m_error; }
    int fd() const { return m_fd; }
    // The size when it was opened.
    std::uint64_t size() const { return m_size; }
    // At most limit bytes from the start, the rest left unread; false on a read error.
    bool read(std::size_t limit, std::string& text);

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::string m_error;
};
