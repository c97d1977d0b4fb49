#!/usr/bin/env bash
# CPU benchmark, run by hand: the share of a core that JaqVantrel (every process of it) and the peer, cnee,
# take while recording with nothing moving, while recording 500 pointer moves a second, and while playing
# back a recording of 1000 moves a second. Both are measured in one run on one Xvfb, one state after the
# other for each, so that they share the machine's load. Needs what bench/desktop/run.sh needs.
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
python3 "$here/makescript.py" burst 500 "$seconds" >"$work/burst-500.txt"
python3 "$here/makescript.py" burst 1000 "$seconds" >"$work/burst-1000.txt"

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

before=$(ticksOf "$sid"); sleep "$seconds"; ours_idle=$(percent "$before" "$(ticksOf "$sid")" "$seconds")

# The recording to play back first: as 1.txt, the list's first entry, which the play button plays.
click "${START_BUTTON[@]}"; sleep 1
"$work/injector" "$work/burst-1000.txt"; waitFile "$recordings/1.txt"
ms=$(tr -d '\r' <"$recordings/1.txt" | awk -F, '$6 == 0 { print last; exit } { last = $6 }')
events=$(tr -d '\r' <"$recordings/1.txt" | awk -F, '$6 == 0 { print NR - 1; exit }')
before=$(ticksOf "$sid"); t0=$(now)
click "${PLAY_BUTTON[@]}"
sleep "$(python3 -c "print($ms / 1000)")"
ours_play=$(percent "$before" "$(ticksOf "$sid")" "$(elapsed "$t0" "$(now)")")
sleep 1

click "${START_BUTTON[@]}"; sleep 1
before=$(ticksOf "$sid"); t0=$(now); sleep "$seconds"
ours_rec0=$(percent "$before" "$(ticksOf "$sid")" "$(elapsed "$t0" "$(now)")")
xdotool key ctrl+shift+q; waitFile "$recordings/2.txt"

click "${START_BUTTON[@]}"; sleep 1
before=$(ticksOf "$sid"); t0=$(now); "$work/injector" "$work/burst-500.txt"
ours_rec500=$(percent "$before" "$(ticksOf "$sid")" "$(elapsed "$t0" "$(now)")")
waitFile "$recordings/3.txt"
echo "JaqVantrel: idle $ours_idle, recording $ours_rec0, 500/s $ours_rec500, playback $ours_play ($events events)" >&2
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
echo "| recording, 500 moves/s | $ours_rec500 | $cnee_rec500 |"
echo "| playback, $events events over $((ms / 1000)) s | $ours_play | $cnee_play |"
