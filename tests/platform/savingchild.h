#pragma once
// What the saving child writes, so that the test can tell a whole file from a part of one.
#include "core/recordingfile.h"
#include <cstddef>
#include <string>

namespace savingchild {

// Recording n: a run of moves whose length depends on n.
inline std::string recordingText(int n) {
    static TInputEvent table[EventTableSize];
    const int events = (n * 3701) % EventLimit + 1;
    for (int i = 0; i < EventTableSize; ++i)
        table[i] = i < events ? TInputEvent{1, n, i, 1, 0, i + 1} : TInputEvent{};
    return RecordingFile::format(table);
}

// The i-th folder saved in the settings: one letter repeated, its length depending on i.
inline std::string settingsValue(int i) {
    return std::string(std::size_t(100 + (i * 7919) % 40000), char('a' + i % 26));
}

} // namespace savingchild
