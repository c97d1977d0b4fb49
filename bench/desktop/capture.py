#!/usr/bin/env python3
"""Sustained capture: compares a recording file with what the injector sent while it was recording.

  capture.py run RATE INJECTOR_LOG RECORDING_FILE   prints one JSON line
  capture.py table RUNS.jsonl                       prints the Markdown table

The recorder stamps each event with its tick counter, one tick a millisecond on average. The burst
script begins with slow moves (50 ms apart, nothing queued behind them): the median of tick minus
injection time over those fixes the counter's origin, and the latency of every later move is its tick
minus its injection time minus that origin. The stop keys, sent 500 ms after the burst, check the
counter afterwards: had it fallen behind the clock during the burst, their latency would come out
negative by as much.
"""
import json
import sys

CALIBRATION_MOVES = 20  # as makescript.py writes them


def read_injected(path):
    moves, keys = [], []
    for line in open(path):
        f = line.split()
        if not f or f[0] == "#":
            continue
        t = int(f[0]) / 1e6
        if f[1] == "move":
            moves.append((t, (int(f[2]), int(f[3]))))
        elif f[1] == "key" and f[2] == "down":
            keys.append(t)
    return moves, keys


def read_recording(path):
    """The moves (tick, position) and key ticks up to the end entry."""
    moves, keys = [], []
    for line in open(path, newline=""):
        is_mouse, x, y, action, _key, tick = (int(v) for v in line.strip().split(","))
        if tick == 0:
            break
        if is_mouse and action == 1:
            moves.append((tick, (x, y)))
        elif not is_mouse:
            keys.append(tick)
    return moves, keys


def percentile(values, q):
    values = sorted(values)
    if not values:
        return float("nan")
    k = max(0, min(len(values) - 1, int(-(-q * len(values) // 100)) - 1))
    return values[k]


def match_in_order(injected, recorded):
    """Pairs each recorded move with the next injected move at the same position."""
    pairs, i = [], 0
    for tick, pos in recorded:
        j = i
        while j < len(injected) and injected[j][1] != pos:
            j += 1
        if j < len(injected):
            pairs.append((injected[j][0], tick, j))
            i = j + 1
    return pairs


def run(rate, injector_log, recording):
    inj_moves, inj_keys = read_injected(injector_log)
    rec_moves, rec_keys = read_recording(recording)
    pairs = match_in_order(inj_moves, rec_moves)
    t0 = inj_moves[0][0]
    calibration = [tick - (t - t0) for t, tick, j in pairs if j < CALIBRATION_MOVES]
    origin = percentile(calibration, 50)
    latency = [tick - (t - t0) - origin for t, tick, j in pairs if j >= CALIBRATION_MOVES]
    burst = [p for p in pairs if p[2] >= CALIBRATION_MOVES]
    key_latency = [tick - (t - t0) - origin for t, tick in zip(inj_keys, rec_keys)]
    return {
        "rate": rate,
        "injected": len(inj_moves),
        "recorded": len(rec_moves),
        "matched": len(pairs),
        "lost": len(inj_moves) - len(pairs),
        "extra": len(rec_moves) - len(pairs),
        "calibration_spread": max(calibration) - min(calibration) if calibration else float("nan"),
        "median": percentile(latency, 50),
        "p99": percentile(latency, 99),
        "max": max(latency) if latency else float("nan"),
        "burst_ticks": burst[-1][1] - burst[0][1] if len(burst) > 1 else 0,
        "burst_ms": burst[-1][0] - burst[0][0] if len(burst) > 1 else 0.0,
        "achieved": (len(burst) - 1) * 1000 / (burst[-1][0] - burst[0][0]) if len(burst) > 1 else 0.0,
        "stop_key_latency": key_latency[0] if key_latency else float("nan"),
    }


def key_latency(run):
    latency = run["stop_key_latency"]
    return "no key recorded" if latency != latency else f"{latency:.1f}"


def table(path):
    runs = [json.loads(line) for line in open(path)]
    print("| moves/s asked | sent | injected | recorded | lost | extra | latency median | p99 | max "
          "| burst: ticks / ms | stop key latency |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for r in runs:
        print(f"| {r['rate']} | {r['achieved']:.0f} | {r['injected']} | {r['recorded']} | {r['lost']} | {r['extra']} "
              f"| {r['median']:.1f} | {r['p99']:.1f} | {r['max']:.1f} "
              f"| {r['burst_ticks']} / {r['burst_ms']:.0f} | {key_latency(r)} |")
    clean = [r["achieved"] for r in runs if r["lost"] == 0]
    print()
    print(f"Largest rate sent with no move lost: {max(clean):.0f} moves/s." if clean else "Every rate lost moves.")


def main(argv):
    if len(argv) == 5 and argv[1] == "run":
        print(json.dumps(run(int(argv[2]), argv[3], argv[4])))
    elif len(argv) == 3 and argv[1] == "table":
        table(argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
