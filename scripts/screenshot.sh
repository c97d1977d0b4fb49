#!/usr/bin/env bash
# Builds what is missing, starts the program on an X server of its own and saves a picture of its main
# window into docs/main-window.png. Nothing outside a temporary folder is touched: the program runs from
# a copy there, with its own home, and the exit page goes to a stand-in opener.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=docs/main-window.png

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target JaqVantrel grabwindow

tmp=$(mktemp -d)
xvfb=
jaq=
cleanup() {
    [ -n "$jaq" ] && kill "$jaq" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$tmp/bin" "$tmp/home" "$tmp/data" "$tmp/run" "$tmp/stub"
chmod 700 "$tmp/run"
cp "$build/src/app/JaqVantrel" "$tmp/bin/"
printf '#!/bin/sh\nexit 0\n' >"$tmp/stub/xdg-open"
chmod 755 "$tmp/stub/xdg-open"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
display=":$(tr -d '[:space:]' <"$tmp/display")"

DISPLAY=$display HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run PATH="$tmp/stub:$PATH" \
    QT_QPA_PLATFORM=xcb "$tmp/bin/JaqVantrel" >"$tmp/program.log" 2>&1 &
jaq=$!

find_window() { DISPLAY=$display xdotool search --onlyvisible --name '^JaqVantrel1\.0' 2>/dev/null | head -1; }
window=
for _ in $(seq 300); do window=$(find_window) && [ -n "$window" ] && break; sleep 0.1; done
[ -n "$window" ] || { echo "screenshot: the main window did not show" >&2; exit 1; }
# Let the banner strip try its first page; the window may be made anew meanwhile.
sleep 3
window=$(find_window)
DISPLAY=$display "$build/tools/grabwindow/grabwindow" "$window" "$out"
echo "screenshot: $out"
