#!/usr/bin/env bash
# Start-up benchmark, run by hand: the time from starting JaqVantrel to its main window being mapped, and
# the program's peak memory over its first 3 seconds (the banner loads in them), on a fresh Xvfb, with
# the banner pages served on the loopback address and with the banner host unreachable.
#
#   bash bench/startup.sh [RUNS]     (default 5; builds Release into build-startup/)
set -euo pipefail
runs=${1:-5}
repo=$(cd "$(dirname "$0")/.." && pwd)
port=8948
bash "$repo/scripts/setup.sh"

build() { # $1: build dir, $2: WebHost
    cmake -S "$repo" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWebHost="$2" >/dev/null
    cmake --build "$1" --target JaqVantrel HookLib >/dev/null
}
build "$repo/build-startup/served" "127.0.0.1:$port"
build "$repo/build-startup/unreachable" "127.0.0.1:9"

work=$(mktemp -d)
cleanup() {
    kill "${server:-}" "${xvfb:-}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 4 -screen 0 1920x1080x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
python3 -m http.server --bind 127.0.0.1 --directory "$repo/site" "$port" >/dev/null 2>&1 &
server=$!

measure() { # $1: label, $2: build dir
    local times=() mems=() i
    for i in $(seq "$runs"); do
        local home="$work/home$i-$1"
        mkdir -p "$home"
        local start end
        start=$(date +%s%N)
        HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home \
            /usr/bin/time -f "%M" -o "$home/rss" "$2/src/app/JaqVantrel" >/dev/null 2>&1 &
        local pid=$!
        until xdotool search --onlyvisible --name '^JaqVantrel1.0' >/dev/null 2>&1; do sleep 0.005; done
        end=$(date +%s%N)
        sleep 3
        pkill -TERM -P "$pid" || true
        wait "$pid" || true
        times+=("$(((end - start) / 1000000))")
        mems+=("$(($(tail -n 1 "$home/rss") / 1024))")
    done
    printf '| %s | %s | %s |\n' "$1" "${times[*]}" "${mems[*]}"
}

echo "| banner | window mapped after (ms), each run | peak memory (MiB), each run |"
echo "|---|---|---|"
measure "pages served" "$repo/build-startup/served"
measure "host unreachable" "$repo/build-startup/unreachable"
