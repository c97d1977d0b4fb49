# Sourced by the benchmarks. startXvfb WORK SIZE starts an Xvfb of the benchmark's own on a free display,
# waits until it has said which, exports DISPLAY and leaves its pid in xvfbPid for the caller's clean-up;
# its messages go to WORK/xvfb.log.
startXvfb() {
    rm -f "$1/display"
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
    xvfbPid=$!
    local i
    for i in $(seq 100); do
        grep -q '^[0-9]' "$1/display" 2>/dev/null && break
        sleep 0.05
    done
    DISPLAY=:$(head -n1 "$1/display")
    export DISPLAY
}
