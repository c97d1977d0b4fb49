// Any bytes read as a recording must leave the table within its entries, never crash and never hang;
// what was stored must survive a write and a second read.
#include "core/recordingfile.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr TInputEvent Marker = {3, 7, 7, 7, 7, 7};
TInputEvent table[EventTableSize];
TInputEvent again[EventTableSize];

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool sameEvent(const TInputEvent& a, const TInputEvent& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view line : RecordingFile::splitLines(text)) {
        check(line.find_first_of("\r\n") == std::string_view::npos);
        check(line.find('\0') == std::string_view::npos);
        RecordingFile::splitCommaText(line);
    }

    for (TInputEvent& e : table)
        e = Marker;
    int stored = RecordingFile::read(text, table);
    check(stored >= 0 && stored <= EventTableSize);
    for (int i = 0; i < EventTableSize; ++i)
        check(i < stored ? table[i].IsMouse <= 1 : sameEvent(table[i], Marker));

    // The stored entries, written and read again, come back as they were.
    if (stored > 0) {
        static TInputEvent written[EventTableSize];
        std::memcpy(written, table, sizeof table);
        if (stored < EventTableSize)
            written[stored] = TInputEvent{}; // ends the second reading right after them
        std::memset(again, 0, sizeof again);
        int storedAgain = RecordingFile::read(RecordingFile::format(written), again);
        check(storedAgain >= stored);
        for (int i = 0; i < stored; ++i)
            check(sameEvent(again[i], table[i]));
    }
    return 0;
}
