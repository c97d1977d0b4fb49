#!/usr/bin/env bash
# Builds the program with its web pages served from this checkout and runs it: site/ is served on the
# loopback address for as long as the program runs, so the banner, help, studio and home pages all work
# offline.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8947
if [ -z "${DISPLAY:-}" ]; then
    echo "run: DISPLAY is not set; the program needs an X display (for example: Xvfb :1 & DISPLAY=:1 $0)" >&2
    exit 1
fi

bash scripts/setup.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWebHost="127.0.0.1:${port}"
cmake --build build-run --target JaqVantrel

if (exec 3<>"/dev/tcp/127.0.0.1/${port}") 2>/dev/null; then
    echo "run: something already answers on 127.0.0.1:${port}; stop it first" >&2
    exit 1
fi
python3 -m http.server --bind 127.0.0.1 --directory site "${port}" >/dev/null 2>&1 &
server=$!
trap 'kill "${server}" 2>/dev/null || true' EXIT
# The first banner page is asked for 100 ms after start-up: wait until the server answers.
for _ in $(seq 50); do
    if ! kill -0 "${server}" 2>/dev/null; then
        echo "run: could not serve site/ on 127.0.0.1:${port} (is the port taken?)" >&2
        exit 1
    fi
    (exec 3<>"/dev/tcp/127.0.0.1/${port}") 2>/dev/null && break
    sleep 0.1
done

status=0
build-run/src/app/JaqVantrel || status=$?
exit "${status}"
