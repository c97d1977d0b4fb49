// The naming rule over a folder of many recordings; the sizes show that it grows linearly.
#include "core/recordingname.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<std::string> listedPaths(int count) {
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(count));
    for (int n = count; n >= 1; --n)
        paths.push_back("C:\\JaqSoft\\qm\\act\\" + std::to_string(n) + (n % 3 == 0 ? ".TXT" : ".txt"));
    return paths;
}

void BM_NextRecordingPath(benchmark::State& state) {
    const auto paths = listedPaths(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(NextRecordingPath("C:\\JaqSoft\\qm\\act\\", paths));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NextRecordingPath)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

// The highest number is the largest 32-bit value: a free name is looked for among all names.
void BM_NextRecordingPathAtLargestNumber(benchmark::State& state) {
    auto paths = listedPaths(static_cast<int>(state.range(0)));
    paths.push_back("C:\\JaqSoft\\qm\\act\\2147483647.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(NextRecordingPath("C:\\JaqSoft\\qm\\act\\", paths));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NextRecordingPathAtLargestNumber)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity(benchmark::oN);

} // namespace
