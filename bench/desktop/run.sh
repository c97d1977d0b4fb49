#!/usr/bin/env bash
# Desktop benchmarks, run by hand: replay fidelity of the reference injector (the floor), cnee, xmacro and
# JaqVantrel against one reference script, and JaqVantrel's sustained capture and idle CPU. Starts its own
# Xvfb, builds what it needs, prints the tables and writes them to bench/desktop/results.md.
#
#   bash bench/desktop/run.sh [RUNS]      RUNS replays of each replayer (default 5)
#
# Installs, as root and without questions, the Debian packages that are missing (cnee and xmacro are the
# peers). Work files go to build-bench/desktop/.
set -euo pipefail

RUNS=${1:-5}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build-bench
work=$build/desktop
program=$build/src/app/JaqVantrel
HOME_POINT="720 405" # where every record and replay starts from: the middle of the script's region
# The main window's client offsets: its start and play buttons, and the corner of its empty centre area.
START_BUTTON=(74 167)
STOP_BUTTON=(74 194)
PLAY_BUTTON=(74 222)
CENTRE_CORNER=(340 152)
REGION=(460 210 980 600) # as makescript.py keeps the pointer
STOP_KEYS=Control_L,Control_R,Shift_L,Shift_R,q

packages=(cnee xmacro xvfb xdotool x11-utils gcc libx11-dev libxtst-dev python3)

ensurePackages() {
    bash "$repo/scripts/setup.sh" # what building the program needs
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "run.sh: these packages are missing and installing them needs root: ${missing[*]}" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

buildTools() {
    mkdir -p "$work"
    local tool
    for tool in injector monitor; do
        gcc -O2 -Wall -Wextra -Werror -o "$work/$tool" "$here/$tool.c" -lX11 -lXtst
    done
    python3 "$here/makescript.py" reference >"$work/reference.txt"
}

# Builds the program in Release; when that fails, the runs leave it out (the log says so).
buildProgram() {
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/cmake.log" 2>&1 &&
        cmake --build "$build" --target JaqVantrel >>"$work/cmake.log" 2>&1
}

xvfbPid=
programPgid=
monitorPid=
cleanUp() {
    if [ -n "$monitorPid" ]; then kill -TERM "$monitorPid" 2>/dev/null || true; fi
    if [ -n "$programPgid" ]; then kill -TERM -- "-$programPgid" 2>/dev/null || true; fi
    if [ -n "$xvfbPid" ]; then kill -TERM "$xvfbPid" 2>/dev/null || true; fi
}
trap cleanUp EXIT

source "$repo/bench/xvfb.sh"

injector() { "$work/injector" "$@"; }

pointerHome() {
    echo "0 move $HOME_POINT" >"$work/home.txt"
    injector "$work/home.txt"
}

pressKey() { # KEYSYM: a press and a release, as the stop key of a peer's recorder
    printf '0 key down %s\n30 key up %s\n' "$1" "$1" >"$work/key.txt"
    injector "$work/key.txt"
}

waitFor() { # SECONDS COMMAND...: polls until the command succeeds
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}

monitorStart() { # LOG
    rm -f "$1" "$1.ready"
    "$work/monitor" "$1" &
    monitorPid=$!
    waitFor 10 test -e "$1.ready"
}

monitorStop() {
    sleep 0.5
    kill -TERM "$monitorPid"
    wait "$monitorPid" || true
    monitorPid=
}

match() { # LABEL MONITOR_LOG [OPTIONS]: appends the run's result
    python3 "$here/match.py" run "$1" "$work/reference.txt" "${@:2}" | tee -a "$work/fidelity.jsonl"
}

runFloor() { # N
    pointerHome
    monitorStart "$work/floor-$1.log"
    injector "$work/reference.txt"
    monitorStop
    match "reference injector replaying its own script (the floor)" "$work/floor-$1.log"
}

runCnee() { # N
    local file=$work/cnee-$1.xns pid
    pointerHome
    cnee --record --mouse --keyboard --stop-key Escape -o "$file" -e "$work/cnee-record.err" \
        >"$work/cnee-record.out" 2>&1 &
    pid=$!
    sleep 1 # cnee gives no sign that it is recording
    injector "$work/reference.txt"
    pressKey Escape
    timeout 10 tail --pid=$pid -f /dev/null
    pointerHome
    monitorStart "$work/cnee-$1.log"
    cnee --replay -f "$file" -e "$work/cnee-replay.err" >"$work/cnee-replay.out" 2>&1
    monitorStop
    match "\`cnee --record\` / \`cnee --replay\`" "$work/cnee-$1.log"
}

runXmacro() { # N
    local file=$work/xmacro-$1.txt pid
    pointerHome
    xmacrorec2 -k 9 >"$file" 2>"$work/xmacro-record.err" &
    pid=$!
    sleep 1 # xmacrorec2 gives no sign that it is recording
    injector "$work/reference.txt"
    pressKey Escape # keycode 9 in Xvfb's keymap
    timeout 10 tail --pid=$pid -f /dev/null
    pointerHome
    monitorStart "$work/xmacro-$1.log"
    xmacroplay "$DISPLAY" <"$file" >"$work/xmacro-replay.out" 2>&1
    monitorStop
    match "\`xmacrorec2\` / \`xmacroplay\`" "$work/xmacro-$1.log"
}

# --- JaqVantrel -------------------------------------------------------------------------------------------

winX=0
winY=0
# Starts the program with a home of its own (so its recordings folder is fresh and empty) and finds its
# window. Fails when the window does not come up or does not hold the script's region in its centre.
programStart() { # NAME
    local home=$work/home-$1
    rm -rf "$home"
    mkdir -p "$home"
    recordings=$home/.local/share/jaqvantrel/drive_c/JaqSoft/qm/act
    [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
    HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache \
        setsid "$program" >"$work/program-$1.log" 2>&1 &
    programPid=$!
    programPgid=$programPid
    local wid
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^JaqVantrel1\.0$' | head -n1) || return 1
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    winX=$X
    winY=$Y
    sleep 2 # let the window finish its start-up (first paint, banner timer)
    if ((X + CENTRE_CORNER[0] > REGION[0] || Y + CENTRE_CORNER[1] > REGION[1] ||
        X + WIDTH - 14 < REGION[2] || Y + HEIGHT - 31 < REGION[3])); then
        echo "run.sh: the window ($WIDTH x $HEIGHT at $X,$Y) does not hold the script's region" >&2
        return 1
    fi
}

programStop() {
    kill -TERM -- "-$programPgid" 2>/dev/null || true
    wait "$programPid" 2>/dev/null || true
    programPgid=
}

clickClient() { # X Y: a left click at a client position of the main window
    xdotool mousemove --sync $((winX + $1)) $((winY + $2)) click 1
}

moveToClient() { xdotool mousemove --sync $((winX + $1)) $((winY + $2)); }

# The number of events in a recording file (the lines before the first whose tick is 0), and its last tick.
eventsIn() { tr -d '\r' <"$1" | awk -F, '$6 == 0 { print NR - 1; exit }'; }
lastTick() { tr -d '\r' <"$1" | awk -F, '$6 == 0 { print last; exit } { last = $6 }'; }

# Waits for the recording that the stop key should have saved as N.txt. Should the stop key not stop it,
# the stop button does, the run says so, and the button's move and click end the recording.
stoppedByButton=0
awaitRecording() { # N
    stoppedByButton=0
    waitFor 3 test -s "$recordings/$1.txt" && return 0
    echo "run.sh: Ctrl+Shift+Q did not stop JaqVantrel's recording; its stop button does" >&2
    grep -qs "stop button" "$work/notes.md" ||
        echo "Ctrl+Shift+Q did not stop the program's recordings in this run: the runs stopped them with its stop button, whose move and click the program recorded last (left out of the matching)." >>"$work/notes.md"
    stoppedByButton=1
    clickClient "${STOP_BUTTON[@]}"
    waitFor 10 test -s "$recordings/$1.txt" || {
        echo "run.sh: JaqVantrel saved no recording" >&2
        return 1
    }
}

runOurs() { # N
    programStart "jaq-$1" || return 1
    clickClient "${START_BUTTON[@]}"
    sleep 1
    injector "$work/reference.txt"
    xdotool key ctrl+shift+q
    awaitRecording 1 || return 1
    cp "$recordings/1.txt" "$work/jaq-$1.txt"
    echo "recorded $(eventsIn "$work/jaq-$1.txt") events into 1.txt" >&2
    moveToClient "${PLAY_BUTTON[@]}"
    monitorStart "$work/jaq-$1.log"
    xdotool click 1 # seen by the monitor as the two leading events
    # The replay lasts as long as the recording (a tick is a millisecond on average) and ends by itself.
    sleep "$(($(lastTick "$work/jaq-$1.txt") / 1000 + 2))"
    monitorStop
    programStop
    local cut=()
    [ $stoppedByButton -eq 1 ] && cut=(--cut-at-move "$((winX + STOP_BUTTON[0])),$((winY + STOP_BUTTON[1]))")
    match "JaqVantrel" "$work/jaq-$1.log" --skip-leading 2 "${cut[@]}" --drop-tail-keys "$STOP_KEYS"
}

# Sustained capture: moves at rising rates while the program records, one recording a rate.
runCapture() {
    programStart capture || return 1
    local rate n=0 seconds
    for rate in 500 1000 2000 4000 8000; do
        n=$((n + 1))
        seconds=$(python3 -c "print(min(2.0, 9000 / $rate))")
        python3 "$here/makescript.py" burst "$rate" "$seconds" >"$work/burst-$rate.txt"
        clickClient "${START_BUTTON[@]}"
        sleep 1
        injector "$work/burst-$rate.txt" "$work/burst-$rate.log"
        awaitRecording "$n" || return 1
        python3 "$here/capture.py" run "$rate" "$work/burst-$rate.log" "$recordings/$n.txt" |
            tee -a "$work/capture.jsonl"
    done
    programStop
}

# CPU of the program's processes (the main one, and with the web engine's helpers) over 10 s.
cpuTicks() { # PIDS...: user and system time, in clock ticks
    local ticks=0 pid
    for pid in "$@"; do
        [ -r "/proc/$pid/stat" ] && ticks=$((ticks + $(awk '{ print $14 + $15 }' "/proc/$pid/stat")))
    done
    echo "$ticks"
}

measureCpu() { # LABEL
    local group before after beforeAll afterAll hz
    hz=$(getconf CLK_TCK)
    group=$(pgrep -g "$programPgid" | tr '\n' ' ')
    before=$(cpuTicks "$programPid")
    # shellcheck disable=SC2086
    beforeAll=$(cpuTicks $group)
    sleep 10
    after=$(cpuTicks "$programPid")
    # shellcheck disable=SC2086
    afterAll=$(cpuTicks $group)
    python3 -c "print('| $1 | %.1f %% | %.1f %% |' % (($after - $before) * 10 / $hz, ($afterAll - $beforeAll) * 10 / $hz))" |
        tee -a "$work/cpu.md"
}

runCpu() {
    programStart cpu || return 1
    pointerHome
    measureCpu "idle, not recording"
    clickClient "${START_BUTTON[@]}"
    pointerHome
    sleep 1
    measureCpu "recording, nothing moving"
    xdotool key ctrl+shift+q
    awaitRecording 1
    programStop
}

# --- report -----------------------------------------------------------------------------------------------

writeResults() {
    local out=$here/results.md
    {
        echo "# Desktop benchmarks"
        echo
        echo "Made by \`bash bench/desktop/run.sh $RUNS\` on $(date -u +%Y-%m-%d): $(nproc) cores," \
            "$(uname -sr), Xvfb $(dpkg-query -W -f='${Version}' xvfb), cnee $(dpkg-query -W -f='${Version}' cnee)," \
            "xmacro $(dpkg-query -W -f='${Version}' xmacro), load average before the runs $loadBefore, after them $(cut -d' ' -f1-3 /proc/loadavg);" \
            "every process of the run at nice $(nice)."
        echo
        echo "## Replay fidelity"
        echo
        echo "One reference script (\`makescript.py reference\`, fixed seed): 370 events over 11.300 s — 300"
        echo "pointer moves (123 gaps of 5 ms, idle pauses up to 400 ms), 10 left clicks, 5 wheel turns (button 4)"
        echo "and 20 letters, each pressed and released. The reference injector sends it through XTEST at"
        echo "absolute deadlines with XSync after each event, while the recorder under test records; then the"
        echo "recorder's own player replays its file while the monitor (X RECORD, round trip on its control"
        echo "connection every millisecond) logs every device event. Replayed events are matched to the script"
        echo "by kind, button or key, and position for moves; the error of an event is its offset from the first"
        echo "matched event, replay minus script. Absolute errors in ms, nearest-rank percentiles of the matched events (a lost event is in none of them: the table says beside them how many were matched); each cell is"
        echo "the range over $RUNS runs, the replayers taking turns: one replay of each a round."
        echo
        cat "$work/fidelity.md"
        echo
        echo "Matching: in order first (longest common subsequence, least total error among equals); a script"
        echo "event left over whose twin is left over in the replay counts as reordered and its error counts"
        echo "too; the rest are lost. JaqVantrel's replay is taken after the click on its play button, without"
        echo "the Ctrl, Shift and Q of its stop key, which it records after the script's last event."
        echo "Every error is counted from the first matched event, so a first event that comes late shifts"
        echo "all the others. The floor's tail (p99, max) is the machine's: while other work runs, the X server"
        echo "and the injector now and then wake milliseconds late. Compare replayers within one run of this"
        echo "script. JaqVantrel stores a key once and replays it pressed and released at once, so each key's"
        echo "release comes as much early as the script held the key (40–110 ms): its p99 and max are those"
        echo "releases. It records wheel turns but does not replay them: the 10 lost events."
        echo
        if [ -s "$work/notes.md" ]; then
            cat "$work/notes.md"
            echo
        fi
        echo "## JaqVantrel: sustained capture"
        echo
        if [ -s "$work/capture.md" ]; then
            echo "Pointer moves at a rising rate (each ended by XSync) while the program records, one recording a"
            echo "rate, preceded by 20 slow moves 50 ms apart. Lost: injected moves missing from the file (matched"
            echo "in order by position). Latency (ms) from injection to the table entry: the entry's tick minus the"
            echo "injection time, less the median of the same over the slow moves, which fixes the tick counter's"
            echo "origin (1 tick = 1 ms on average): 0 is as fast as a lone move, and ticks are whole, so the"
            echo "figures are good to about 1 ms. The"
            echo "stop key's latency, 500 ms after the burst, shows whether the counter kept up with the clock."
            echo "With an XSync after each move the injector itself tops out at a few thousand moves a second:"
            echo "'sent' is the rate it reached."
            echo
            cat "$work/capture.md"
        else
            echo "Not measured: the program's capture did not work in this run (see the run's output)."
        fi
        echo
        echo "## JaqVantrel: CPU over 10 s"
        echo
        if [ -s "$work/cpu.md" ]; then
            echo "| state | main process | with the web engine's processes |"
            echo "|---|---|---|"
            cat "$work/cpu.md"
        else
            echo "Not measured: the program's capture did not work in this run (see the run's output)."
        fi
    } >"$out"
    cat "$out"
}

main() {
    # Every process of the run (server, monitor, replayers, recorders) inherits this, so builds running
    # beside it disturb the timings less, and all replayers alike.
    [ "$(id -u)" -eq 0 ] && renice -n -10 $$ >/dev/null
    ensurePackages
    buildTools
    loadBefore=$(cut -d' ' -f1-3 /proc/loadavg)
    local haveProgram=0 i
    if buildProgram; then haveProgram=1; else echo "run.sh: the program did not build; see $work/cmake.log" >&2; fi
    startXvfb "$work" 1280x1024x24
    xdpyinfo >/dev/null
    rm -f "$work/fidelity.jsonl" "$work/capture.jsonl" "$work/capture.md" "$work/cpu.md" "$work/notes.md"
    # One replay of each replayer a round, so that load from outside lands on every row alike.
    for i in $(seq "$RUNS"); do
        runFloor "$i"
        runCnee "$i"
        runXmacro "$i"
        if [ $haveProgram -eq 1 ]; then
            runOurs "$i" || {
                programStop
                haveProgram=0
            }
        fi
    done
    # Capture figures only for a program whose capture and playback did their part above.
    if grep -q '"label": "JaqVantrel"' "$work/fidelity.jsonl"; then
        runCapture || programStop
        [ -s "$work/capture.jsonl" ] && python3 "$here/capture.py" table "$work/capture.jsonl" >"$work/capture.md"
        runCpu || programStop
    fi
    python3 "$here/match.py" table "$work/fidelity.jsonl" >"$work/fidelity.md"
    writeResults
}

main "$@"
