// Any bytes read as a recording must leave the table within its entries, never crash and never hang;
// what was stored must survive a write and a second read.
// A reading stores at most one entry a line, so an input costs in proportion to its lines: only the
// entries its lines can reach (and one more) are prepared and checked. The rest of both tables stays
// poisoned, so that the address sanitizer stops any access a reading makes there.
#include "core/recordingfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sanitizer/asan_interface.h>

namespace {

constexpr TInputEvent Marker = {3, 7, 7, 7, 7, 7};
constexpr TInputEvent EndEntry = {};
TInputEvent table[EventTableSize];
TInputEvent again[EventTableSize];

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool sameEvent(const TInputEvent& a, const TInputEvent& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Opens the first entries of a table, poisoned everywhere else, for one input.
class OpenEntries {
public:
    OpenEntries(TInputEvent* entries, std::size_t count) : m_entries(entries), m_count(count) {
        ASAN_UNPOISON_MEMORY_REGION(m_entries, m_count * sizeof(TInputEvent));
    }
    ~OpenEntries() { ASAN_POISON_MEMORY_REGION(m_entries, m_count * sizeof(TInputEvent)); }
    OpenEntries(const OpenEntries&) = delete;
    OpenEntries& operator=(const OpenEntries&) = delete;

private:
    TInputEvent* m_entries;
    std::size_t m_count;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ASAN_POISON_MEMORY_REGION(table, sizeof table);
    ASAN_POISON_MEMORY_REGION(again, sizeof again);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> lines = RecordingFile::splitLines(text);
    for (std::string_view line : lines) {
        check(line.find_first_of("\r\n") == std::string_view::npos);
        check(line.find('\0') == std::string_view::npos);
        RecordingFile::splitCommaText(line);
    }

    const std::size_t reach = std::min<std::size_t>(lines.size() + 1, EventTableSize);
    const OpenEntries open(table, reach);
    std::fill_n(table, reach, Marker);
    const int stored = RecordingFile::read(text, table);
    check(stored >= 0 && stored <= EventTableSize && std::size_t(stored) <= lines.size());
    for (std::size_t i = 0; i < reach; ++i)
        check(i < std::size_t(stored) ? table[i].IsMouse <= 1 : sameEvent(table[i], Marker));

    // The stored entries, written and read again, come back as they were.
    if (stored > 0) {
        std::string written = RecordingFile::formatEntries({table, std::size_t(stored)});
        if (stored < EventTableSize)
            written += RecordingFile::formatEntries({&EndEntry, 1}); // ends the second reading there
        const std::size_t lineCount = std::min<std::size_t>(std::size_t(stored) + 1, EventTableSize);
        const OpenEntries openAgain(again, lineCount);
        std::memset(again, 0, lineCount * sizeof(TInputEvent));
        const int storedAgain = RecordingFile::read(written, again);
        check(storedAgain >= stored);
        for (int i = 0; i < stored; ++i)
            check(sameEvent(again[i], table[i]));
    }
    return 0;
}
