#!/usr/bin/env bash
# Start-up benchmark, run by hand: the time from starting a program to its window being mapped, and the
# peak memory of its whole process tree (the browser engine's processes included) over its first 3 s, as
# RSS and PSS, on a fresh Xvfb. Measured in one run, one start of each kind a round, so that load from
# outside lands on every row alike: a bare Qt window (the floor), JaqVantrel with 0, 10,000 and 100,000
# recordings in its recordings folder (banner pages served on the loopback address), and JaqVantrel with
# the banner host unreachable.
#
#   bash bench/startup.sh [RUNS]     (default 5; builds Release into build-startup/)
set -euo pipefail
runs=${1:-5}
repo=$(cd "$(dirname "$0")/.." && pwd)
port=8948
bash "$repo/scripts/setup.sh" >/dev/null

build() { # $1: build dir, $2: WebHost
    cmake -S "$repo" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWebHost="$2" >/dev/null
    cmake --build "$1" --target JaqVantrel HookLib barewindow >/dev/null
}
build "$repo/build-startup/served" "127.0.0.1:$port"
build "$repo/build-startup/unreachable" "127.0.0.1:9"

work=$(mktemp -d)
cleanup() {
    kill "${server:-}" "${xvfbPid:-}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$repo/bench/xvfb.sh"
startXvfb "$work" 1920x1080x24
python3 -m http.server --bind 127.0.0.1 --directory "$repo/site" "$port" >/dev/null 2>&1 &
server=$!

# A home whose default recordings folder holds N recordings, made once and copied for each start.
for count in 0 10000 100000; do
    folder=$work/template-$count/data/jaqvantrel/drive_c/JaqSoft/qm/act
    mkdir -p "$folder"
    (cd "$folder" && seq "$count" | sed 's/$/.txt/' | xargs -r touch)
done

# Peak of the summed RSS and PSS (KiB) of every process of the session, sampled until the deadline.
peakMemory() { # SESSION SECONDS
    local deadline=$((SECONDS + $2)) rss=0 pss=0
    while [ $SECONDS -lt $deadline ]; do
        read -r r p < <(for pid in $(ps -s "$1" -o pid= 2>/dev/null); do
            cat "/proc/$pid/smaps_rollup" 2>/dev/null
        done | awk '/^Rss:/ { r += $2 } /^Pss:/ { p += $2 } END { print r + 0, p + 0 }')
        [ "$r" -gt "$rss" ] && rss=$r
        [ "$p" -gt "$pss" ] && pss=$p
        sleep 0.1
    done
    echo "$rss $pss"
}

declare -A times rsss psss
measure() { # KEY PROGRAM TITLE TEMPLATE
    local home=$work/home-$1
    rm -rf "$home"
    cp -r "$work/template-$4" "$home"
    rm -f "$(dirname "$2")/defualt.ini"
    local start end
    start=$(date +%s%N)
    HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home setsid "$2" >/dev/null 2>&1 &
    local pid=$!
    until xdotool search --onlyvisible --name "$3" >/dev/null 2>&1; do sleep 0.005; done
    end=$(date +%s%N)
    read -r rss pss < <(peakMemory "$pid" 3)
    kill -TERM -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    times[$1]+="$(((end - start) / 1000000)) "
    rsss[$1]+="$((rss / 1024)) "
    psss[$1]+="$((pss / 1024)) "
}

served=$repo/build-startup/served
unreachable=$repo/build-startup/unreachable
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
for _ in $(seq "$runs"); do
    measure bare "$served/bench/barewindow" '^bare$' 0
    measure served0 "$served/src/app/JaqVantrel" '^JaqVantrel1.0' 0
    measure served10k "$served/src/app/JaqVantrel" '^JaqVantrel1.0' 10000
    measure served100k "$served/src/app/JaqVantrel" '^JaqVantrel1.0' 100000
    measure unreachable0 "$unreachable/src/app/JaqVantrel" '^JaqVantrel1.0' 0
done

echo "| program | window mapped after (ms), each run | peak RSS of the process tree (MiB) | peak PSS (MiB) |"
echo "|---|---|---|---|"
row() { printf '| %s | %s | %s | %s |\n' "$2" "${times[$1]% }" "${rsss[$1]% }" "${psss[$1]% }"; }
row bare "bare Qt window (the floor)"
row served0 "JaqVantrel, empty folder, pages served"
row served10k "JaqVantrel, 10,000 recordings, pages served"
row served100k "JaqVantrel, 100,000 recordings, pages served"
row unreachable0 "JaqVantrel, empty folder, banner host unreachable"
