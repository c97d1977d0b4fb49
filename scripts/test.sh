#!/usr/bin/env bash
# Sets up what is missing, builds with warnings as errors, runs every test (the desktop tests start their
# own Xvfb) and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJAQ_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
bash scripts/fuzz.sh 4
