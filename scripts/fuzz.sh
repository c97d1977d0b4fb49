#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for the given number of seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-4}
cmake -S . -B build-fuzz -G Ninja -DJAQ_FUZZ_ONLY=ON -DJAQ_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz
for target in build-fuzz/fuzz/*_fuzz; do
    corpus=$(mktemp -d)
    "$target" -max_total_time="$seconds" -rss_limit_mb=1024 -print_final_stats=0 "$corpus" 2>&1 |
        tail -n 2 | sed "s/^/$(basename "$target"): /"
    rm -rf "$corpus"
done
echo "fuzz: every target ran ${seconds}s without a crash"
