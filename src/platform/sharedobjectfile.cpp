#include "sharedobjectfile.h"
#include "regularfile.h"
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

constexpr bool is64Bit = sizeof(void*) == 8;
using Ehdr = std::conditional_t<is64Bit, Elf64_Ehdr, Elf32_Ehdr>;
using Phdr = std::conditional_t<is64Bit, Elf64_Phdr, Elf32_Phdr>;
constexpr unsigned char nativeClass = is64Bit ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char nativeData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// [offset, offset + length) within a file of that size, without overflow.
bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

bool readAt(const RegularFile& file, void* out, std::size_t length, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(out);
    for (std::size_t done = 0; done < length;) {
        const ssize_t n = ::pread(file.fd(), bytes + done, length - done, off_t(offset + done));
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool isNativeSharedObject(const Ehdr& header) {
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == nativeClass &&
           header.e_ident[EI_DATA] == nativeData && header.e_ident[EI_VERSION] == EV_CURRENT &&
           header.e_type == ET_DYN;
}

} // namespace

bool isWholeSharedObject(const std::filesystem::path& path) {
    RegularFile file(path);
    const std::uint64_t size = file.size();
    Ehdr header{};
    if (!file.isOpen() || size < sizeof header || !readAt(file, &header, sizeof header, 0) ||
        !isNativeSharedObject(header))
        return false;
    // PN_XNUM (a count held elsewhere) is never used by a shared object the loader would take.
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM ||
        !within(header.e_phoff, std::uint64_t(header.e_phnum) * sizeof(Phdr), size))
        return false;
    std::vector<Phdr> segments(header.e_phnum);
    if (!readAt(file, segments.data(), segments.size() * sizeof(Phdr), header.e_phoff))
        return false;
    // Every segment's file part, not only the loaded ones: the loader reads the notes and the dynamic
    // section as well.
    for (const Phdr& segment : segments)
        if (!within(segment.p_offset, segment.p_filesz, size))
            return false;
    return true;
}
