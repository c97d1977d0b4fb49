// Writing and reading a full recording: 10001 lines, every one an event.
#include "core/recordingfile.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Wraps the array so that one std::make_unique puts the whole table on the heap and frees it.
struct Table {
    TInputEvent entries[EventTableSize];
};

std::unique_ptr<Table> fullRecording() {
    auto table = std::make_unique<Table>();
    for (int i = 0; i < EventTableSize; ++i) {
        // Every fourth entry, from 0 on, is a non-mouse one: i = 4 gives {0, 0, 0, 0, 69, 1148}, i
        // = 5 gives {1, 105, 55, 6, 0, 1185}.
        bool mouse = i % 4 != 0;
        table->entries[i] = {static_cast<uint8_t>(mouse), mouse ? 100 + i % 1820 : 0,
                             mouse ? 50 + i % 1030 : 0,   mouse ? 1 + i % 6 : 0,
                             mouse ? 0 : 65 + i % 26,     1000 + i * 37};
    }
    return table;
}

void BM_FormatFullTable(benchmark::State& state) {
    auto table = fullRecording();
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordingFile::format(table->entries));
}
BENCHMARK(BM_FormatFullTable)->Unit(benchmark::kMicrosecond);

void BM_ReadFullFile(benchmark::State& state) {
    auto table = fullRecording();
    // Formatted once, outside the loop, so that only the reading is timed.
    const std::string text = RecordingFile::format(table->entries);
    auto target = std::make_unique<Table>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(RecordingFile::read(text, target->entries));
        // DoNotOptimize holds only the returned value; this makes the compiler treat the entries
        // written to target as used too.
        benchmark::ClobberMemory();
    }
    // Adds a bytes-per-second figure, counting the whole text once an iteration.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadFullFile)->Unit(benchmark::kMicrosecond);

} // namespace
