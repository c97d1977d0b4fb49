#!/usr/bin/env bash
# Stop benchmark, run by hand: from the save of a recording to the recordings list repainted, in folders of
# 0, 10,000 and 100,000 recordings, beside the floor measured in the same process and rounds (one read of
# the folder, its names sorted and put into a bare list in one go, that list repainted). Release build
# into build-bench/, on an Xvfb of its own.
#
#   bash bench/stop.sh [ROUNDS]      (default 7)
set -euo pipefail
rounds=${1:-7}
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build-bench
bash "$repo/scripts/setup.sh" >/dev/null
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target stopbench >/dev/null

work=$(mktemp -d)
cleanup() {
    kill "${xvfbPid:-}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$repo/bench/xvfb.sh"
startXvfb "$work" 1920x1080x24
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

echo "| recordings in the folder | what | median (ms) | min | max |"
echo "|---|---|---|---|---|"
for count in 0 10000 100000; do
    HOME=$work XDG_RUNTIME_DIR=$work "$build/bench/stopbench" "$count" "$rounds" 2>/dev/null |
        awk -F'\t' '{ sub("median ", "", $3); sub("min ", "", $4); sub("max ", "", $5);
                      printf "| %s | %s | %s | %s | %s |\n", $2, $1, $3, $4, $5 }'
done
