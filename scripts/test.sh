#!/usr/bin/env bash
# Sets up what is missing, checks the formatting, builds with warnings as errors and runs every test (the
# desktop tests start their own Xvfb) with g++, builds everything again with clang, with and without the
# X11 backend, and runs each fuzz target a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# Every C++ file as .clang-format lays it out.
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror
echo "format: every C++ file matches .clang-format"

# The system's compiler, g++ here.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJAQ_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300

# The second compiler builds the program and the tests, first without the X11 backend and then with it, in
# one folder: switching the option rebuilds only what it changes (the platform library and what links it).
for x11 in OFF ON; do
    cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJAQ_WERROR=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DJAQ_X11="$x11" >/dev/null
    cmake --build build-clang
    echo "clang: built with JAQ_X11=$x11"
done

bash scripts/fuzz.sh 4
