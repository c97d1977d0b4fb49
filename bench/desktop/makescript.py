#!/usr/bin/env python3
"""Writes the injector's scripts.

  makescript.py reference            the replay-fidelity script: 370 events over 11.3 s
  makescript.py burst RATE SECONDS [X0 Y0 X1 Y1]
                                     a calibration lead-in, RATE pointer moves a second, then the
                                     recorder's stop keys Ctrl+Shift+Q; the moves lie in the rectangle
                                     given, by default REGION

Every pointer position lies in REGION, where clicks press nothing of the recorder under test.
"""
import random
import sys

# Screen rectangle (x0, y0, x1, y1) inside the recorder's empty centre area, whether its window is
# maximised on a 1280x1024 screen or at its restored place.
REGION = (460, 210, 980, 600)
SEED = 20240611
DURATION_MS = 11300
MOVES, CLICKS, WHEELS, LETTERS = 300, 10, 5, 20
FAST_GAPS = 123  # move-to-move gaps of exactly 5 ms
PAUSES = 14  # idle pauses of 250..400 ms
# 'q' is left out: with Ctrl and Shift it is the recorder's stop key, which ends up in its recording.
LETTER_KEYS = "abcdefghijklmnoprstuvwxyz"

CALIBRATION_MOVES, CALIBRATION_GAP_MS = 20, 50
STOP_KEYS = [("down", "Control_L"), ("down", "Shift_L"), ("down", "q"), ("up", "q"), ("up", "Shift_L"),
             ("up", "Control_L")]


def walk(rng, count):
    """Pointer positions: a random walk inside REGION, never twice the same spot in a row."""
    x0, y0, x1, y1 = REGION
    x, y = (x0 + x1) // 2, (y0 + y1) // 2
    points = []
    while len(points) < count:
        nx = min(max(x + rng.randint(-40, 40), x0), x1)
        ny = min(max(y + rng.randint(-30, 30), y0), y1)
        if (nx, ny) != (x, y):
            x, y = nx, ny
            points.append((x, y))
    return points


def actions(rng):
    """The order of the 335 actions: moves, clicks, wheel turns and letters, starting with a move."""
    others = ["click"] * CLICKS + ["wheel"] * WHEELS + ["letter"] * LETTERS
    order = ["move"] * (MOVES - 1) + others
    rng.shuffle(order)
    return ["move"] + order


def reference():
    rng = random.Random(SEED)
    points = iter(walk(rng, MOVES))
    letters = iter(rng.choice(LETTER_KEYS) for _ in range(LETTERS))
    events = []  # (gap kind, text): the gap before this event is 'fast', 'hold' or 'free'
    previous = None
    for action in actions(rng):
        if action == "move":
            x, y = next(points)
            events.append(["fast?" if previous == "move" else "free", f"move {x} {y}"])
        elif action in ("click", "wheel"):
            button = 1 if action == "click" else 4
            events.append(["free", f"button down {button}"])
            events.append(["hold", f"button up {button}"])
        else:
            key = next(letters)
            events.append(["free", f"key down {key}"])
            events.append(["hold", f"key up {key}"])
        previous = action
    events[0][0] = "start"
    candidates = [i for i, e in enumerate(events) if e[0] == "fast?"]
    fast = set(rng.sample(candidates, FAST_GAPS))
    for i in candidates:
        events[i][0] = "fast" if i in fast else "free"

    gaps = []
    free = [i for i, e in enumerate(events) if e[0] == "free"]
    pauses = set(rng.sample(free, PAUSES))
    for i, (kind, _) in enumerate(events):
        if kind == "start":
            gaps.append(0)
        elif kind == "fast":
            gaps.append(5)
        elif kind == "hold":
            gaps.append(rng.randint(40, 110))
        elif i in pauses:
            gaps.append(rng.randint(250, 400))
        else:
            gaps.append(rng.randint(8, 30))
    # Stretch the short free gaps so that the script lasts exactly DURATION_MS.
    short = [i for i in free if i not in pauses]
    spare = DURATION_MS - sum(gaps)
    for n, i in enumerate(short):
        gaps[i] += spare // len(short) + (1 if n < spare % len(short) else 0)
    assert sum(gaps) == DURATION_MS and len(events) == 370

    lines = [f"# reference script, seed {SEED}: {len(events)} events over {DURATION_MS} ms"]
    t = 0
    for gap, (_, text) in zip(gaps, events):
        t += gap
        lines.append(f"{t} {text}")
    return lines


def burst(rate, seconds, region=REGION):
    """Slow moves to calibrate the recorder's tick origin, a pause, moves at RATE a second, the stop keys."""
    x0, y0, x1, y1 = region
    width = x1 - x0 + 1
    lines = [f"# burst: {CALIBRATION_MOVES} calibration moves, then {rate}/s for {seconds} s"]
    for i in range(CALIBRATION_MOVES):
        lines.append(f"{i * CALIBRATION_GAP_MS} move {x1 - i * 7} {y1}")
    begin = CALIBRATION_MOVES * CALIBRATION_GAP_MS + 200
    for i in range(int(rate * seconds)):
        x, y = x0 + i % width, y0 + (i // width) % (y1 - y0)
        lines.append(f"{begin + i * 1000.0 / rate:.4f} move {x} {y}")
    end = begin + seconds * 1000 + 500
    for n, (direction, key) in enumerate(STOP_KEYS):
        lines.append(f"{end + 20 * n:.4f} key {direction} {key}")
    return lines


def main(argv):
    if argv[1:] == ["reference"]:
        lines = reference()
    elif len(argv) in (4, 8) and argv[1] == "burst":
        lines = burst(int(argv[2]), float(argv[3]), *([tuple(int(v) for v in argv[4:8])] if argv[4:] else []))
    else:
        sys.exit(__doc__)
    print("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv)
