#!/usr/bin/env bash
# CPU benchmark, run by hand: the share of a core that JaqVantrel (every process of it) and the peer, cnee,
# take while recording with nothing moving, while recording 500 pointer moves a second, and while playing
# back a recording of 1000 moves a second. Both are measured in one run on one Xvfb, one state after the
# other for each, so that they share the machine's load. The peer has no window, so the moves compared lie
# beside the program's window; the same states with the moves over the program's window (its help page)
# are measured too, and so is that window under the moving pointer while nothing records: what a window
# costs when the pointer crosses it. Needs what bench/desktop/run.sh needs.
#
#   bash bench/desktop/cpu.sh [SECONDS]      (each state's length, default 8)
set -euo pipefail
seconds=${1:-8}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build-bench
work=$build/cpu
program=$build/src/app/JaqVantrel
START_BUTTON=(74 167)
PLAY_BUTTON=(74 222)
hz=$(getconf CLK_TCK)

mkdir -p "$work"
bash "$repo/scripts/setup.sh" >/dev/null
if ! command -v cnee >/dev/null; then # the peer, as run.sh installs it
    [ "$(id -u)" -eq 0 ] || { echo "cpu.sh: cnee is missing and installing it needs root" >&2; exit 1; }
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cnee >/dev/null
fi
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target JaqVantrel HookLib >/dev/null
for tool in injector; do gcc -O2 -Wall -Wextra -Werror -o "$work/$tool" "$here/$tool.c" -lX11 -lXtst; done
beside=(1030 660 1270 1010) # right of and below the program's window, which ends at (1017, 645)
for rate in 500 1000; do
    python3 "$here/makescript.py" burst "$rate" "$seconds" "${beside[@]}" >"$work/burst-$rate.txt"
    python3 "$here/makescript.py" burst "$rate" "$seconds" >"$work/burst-$rate-over.txt"
done
grep -v ' key ' "$work/burst-500-over.txt" >"$work/moves-500-over.txt" # no stop keys while not recording

pids=()
cleanUp() { for pid in "${pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true; done; }
trap cleanUp EXIT
source "$repo/bench/xvfb.sh"
startXvfb "$work" 1280x1024x24
pids+=("$xvfbPid")
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

ticksOf() { # SESSION: user and system clock ticks of every process of the session
    local ticks=0 pid
    for pid in $(ps -s "$1" -o pid= 2>/dev/null); do
        [ -r "/proc/$pid/stat" ] && ticks=$((ticks + $(awk '{ print $14 + $15 }' "/proc/$pid/stat")))
    done
    echo "$ticks"
}
percent() { python3 -c "print('%.1f %%' % (($2 - $1) * 100 / $hz / $3))"; } # BEFORE AFTER SECONDS
now() { date +%s.%N; }
elapsed() { python3 -c "print($2 - $1)"; }

# --- JaqVantrel
home=$work/home
rm -rf "$home" && mkdir -p "$home"
recordings=$home/data/jaqvantrel/drive_c/JaqSoft/qm/act
HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home setsid "$program" >"$work/program.log" 2>&1 &
sid=$!
pids+=("$sid")
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^JaqVantrel1\.0$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$wid")"
sleep 3 # the banner's first load
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; }
waitFile() { for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.05; done; return 1; }

[ $((X + WIDTH)) -lt "${beside[0]}" ] && [ $((Y + HEIGHT)) -lt "${beside[1]}" ] ||
    { echo "cpu.sh: the program's window reaches the moves beside it" >&2; exit 1; }

measure() { # COMMAND...: the share of a core of the session while COMMAND runs
    local before t0
    before=$(ticksOf "$sid"); t0=$(now)
    "$@"
    percent "$before" "$(ticksOf "$sid")" "$(elapsed "$t0" "$(now)")"
}
record() { # SCRIPT FILE: records SCRIPT (ending in the stop keys) into FILE
    click "${START_BUTTON[@]}"; sleep 1
    "$work/injector" "$1"; waitFile "$2"
}
play() { # plays 1.txt, the list's first entry, for as long as it lasts
    local ms
    ms=$(tr -d '\r' <"$recordings/1.txt" | awk -F, '$6 == 0 { print last; exit } { last = $6 }')
    click "${PLAY_BUTTON[@]}"
    sleep "$(python3 -c "print($ms / 1000)")"
}

ours_idle=$(measure sleep "$seconds")
ours_over=$(measure "$work/injector" "$work/moves-500-over.txt")

# The recordings to play back: the list's first entry, 1.txt, is what the play button plays.
record "$work/burst-1000.txt" "$recordings/1.txt"
events=$(tr -d '\r' <"$recordings/1.txt" | awk -F, '$6 == 0 { print NR - 1; exit }')
ms=$(tr -d '\r' <"$recordings/1.txt" | awk -F, '$6 == 0 { print last; exit } { last = $6 }')
ours_play=$(measure play); sleep 1
record "$work/burst-1000-over.txt" "$recordings/2.txt"
cp "$recordings/2.txt" "$recordings/1.txt" # read again when played
ours_play_over=$(measure play); sleep 1

click "${START_BUTTON[@]}"; sleep 1
ours_rec0=$(measure sleep "$seconds")
xdotool key ctrl+shift+q; waitFile "$recordings/3.txt"

click "${START_BUTTON[@]}"; sleep 1
ours_rec500=$(measure "$work/injector" "$work/burst-500.txt"); waitFile "$recordings/4.txt"
click "${START_BUTTON[@]}"; sleep 1
ours_rec500_over=$(measure "$work/injector" "$work/burst-500-over.txt"); waitFile "$recordings/5.txt"
echo "JaqVantrel: idle $ours_idle, recording $ours_rec0, 500/s $ours_rec500, playback $ours_play ($events events);" \
    "over its window: not recording 500/s $ours_over, recording 500/s $ours_rec500_over, playback $ours_play_over" >&2
kill -TERM -- "-$sid" 2>/dev/null || true
wait "$sid" 2>/dev/null || true

# --- cnee
setsid cnee --record --mouse --keyboard --stop-key Escape -o "$work/cnee-idle.xns" >/dev/null 2>&1 &
cpid=$!; sleep 1
before=$(ticksOf "$cpid"); t0=$(now); sleep "$seconds"
cnee_rec0=$(percent "$before" "$(ticksOf "$cpid")" "$(elapsed "$t0" "$(now)")")
kill "$cpid" 2>/dev/null || true; wait "$cpid" 2>/dev/null || true

setsid cnee --record --mouse --keyboard --stop-key Escape -o "$work/cnee-500.xns" >/dev/null 2>&1 &
cpid=$!; sleep 1
before=$(ticksOf "$cpid"); t0=$(now); "$work/injector" "$work/burst-500.txt"
cnee_rec500=$(percent "$before" "$(ticksOf "$cpid")" "$(elapsed "$t0" "$(now)")")
kill "$cpid" 2>/dev/null || true; wait "$cpid" 2>/dev/null || true

setsid cnee --record --mouse --keyboard --stop-key Escape -o "$work/cnee-1000.xns" >/dev/null 2>&1 &
cpid=$!; sleep 1
"$work/injector" "$work/burst-1000.txt"
printf '0 key down Escape\n30 key up Escape\n' >"$work/escape.txt" # cnee's stop key
"$work/injector" "$work/escape.txt"
timeout 10 tail --pid="$cpid" -f /dev/null || kill "$cpid" 2>/dev/null || true
read -r user system wall < <(/usr/bin/time -f "%U %S %e" cnee --replay -f "$work/cnee-1000.xns" 2>&1 >/dev/null | tail -n1)
cnee_play=$(python3 -c "print('%.1f %%' % (($user + $system) * 100 / $wall))")

echo "| state | JaqVantrel (all its processes) | cnee |"
echo "|---|---|---|"
echo "| idle, not recording | $ours_idle | — |"
echo "| recording, nothing moving | $ours_rec0 | $cnee_rec0 |"
echo "| recording, 500 moves/s beside the program's window | $ours_rec500 | $cnee_rec500 |"
echo "| playback, $events events over $((ms / 1000)) s, beside the window | $ours_play | $cnee_play |"
echo "| not recording, 500 moves/s over the program's window | $ours_over | — |"
echo "| recording, 500 moves/s over the program's window | $ours_rec500_over | — |"
echo "| playback, the same over the program's window | $ours_play_over | — |"
