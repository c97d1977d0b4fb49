#!/usr/bin/env python3
"""Matches a replay, as the monitor saw it, against the reference script, and tabulates the runs.

  match.py run LABEL SCRIPT MONITOR_LOG [--skip-leading N] [--cut-at-move X,Y] [--drop-tail-keys K,...]
      prints one JSON line: the run's lost, reordered and extra events, its timing error and duration
  match.py table RUNS.jsonl
      prints the Markdown table of all runs, one row per label with the range over its runs

Events are the same when kind, direction, button or key, and for moves the position agree. They are
matched in order first (a longest common subsequence that, among equally long ones, keeps the timing
error smallest); a reference event left over that has a leftover twin in the replay counts as reordered,
the rest as lost; replay events left over are extra. The error of an event is its offset from the first
matched event in the replay minus the same offset in the reference.
"""
import argparse
import json
import sys


def read_script(path):
    events = []
    for line in open(path):
        line = line.split("#", 1)[0].split()
        if line:
            events.append((float(line[0]), tuple(line[1:])))
    return events


def read_monitor(path):
    events = []
    for line in open(path):
        f = line.split()
        if f and not f[0].startswith("#"):
            events.append((int(f[0]) / 1e6, tuple(f[1:-1])))  # the last field is the server's time
    return events


def align(ref, rep):
    """In-order matching: the most pairs, and among those the least total |error|."""
    n, m = len(ref), len(rep)
    r0 = ref[0][0] if ref else 0.0
    p0 = rep[0][0] if rep else 0.0
    # score[i][j] for ref[i:], rep[j:]: (pairs, -error), compared as tuples
    score = [[(0, 0.0)] * (m + 1) for _ in range(n + 1)]
    for i in range(n - 1, -1, -1):
        row, below = score[i], score[i + 1]
        ti, ki = ref[i][0] - r0, ref[i][1]
        for j in range(m - 1, -1, -1):
            best = max(below[j], row[j + 1])
            if ki == rep[j][1]:
                pairs, err = below[j + 1]
                best = max(best, (pairs + 1, err - abs(rep[j][0] - p0 - ti)))
            row[j] = best
    pairs, i, j = [], 0, 0
    while i < n and j < m:
        if ref[i][1] == rep[j][1]:
            p, e = score[i + 1][j + 1]
            if score[i][j] == (p + 1, e - abs(rep[j][0] - p0 - (ref[i][0] - r0))):
                pairs.append((i, j))
                i, j = i + 1, j + 1
                continue
        if score[i][j] == score[i + 1][j]:
            i += 1
        else:
            j += 1
    return pairs


def percentile(sorted_values, q):
    """Nearest rank."""
    if not sorted_values:
        return float("nan")
    k = max(0, min(len(sorted_values) - 1, int(-(-q * len(sorted_values) // 100)) - 1))
    return sorted_values[k]


def cut_at_move(rep, position):
    """Leaves out the last move to POSITION and all after it: the recorder's stop button and its click."""
    for k in range(len(rep) - 1, -1, -1):
        if rep[k][1] == ("move",) + position:
            return rep[:k]
    return rep


def drop_tail_keys(rep, keys):
    """Leaves out the recorder's own stop keys, which it stores after the last scripted event."""
    while rep and rep[-1][1][0] == "key" and rep[-1][1][2] in keys:
        rep.pop()
    return rep


def kind_of(key):
    """'move', 'click down', 'wheel up', 'key down', ...: the kinds whose timing the table sets apart."""
    if key[0] == "button":
        return ("click " if key[2] == "1" else "wheel ") + key[1]
    return key[0] if key[0] == "move" else f"key {key[1]}"


def evaluate(ref, rep):
    pairs = align(ref, rep)
    used_ref = {i for i, _ in pairs}
    used_rep = {j for _, j in pairs}
    spare = {}
    for j, (_, key) in enumerate(rep):
        if j not in used_rep:
            spare.setdefault(key, []).append(j)
    reordered, lost = [], []
    for i, (_, key) in enumerate(ref):
        if i in used_ref:
            continue
        if spare.get(key):
            reordered.append((i, spare[key].pop(0)))
        else:
            lost.append(i)
    extra = sum(len(v) for v in spare.values())
    matched = sorted(pairs + reordered)
    errors, by_kind = [], {}
    if matched:
        ai, aj = matched[0]
        for i, j in matched:
            error = abs((rep[j][0] - rep[aj][0]) - (ref[i][0] - ref[ai][0]))
            errors.append(error)
            by_kind.setdefault(kind_of(ref[i][1]), []).append(error)
    errors.sort()
    lost_kinds = {}
    for i in lost:
        kind = kind_of(ref[i][1]).split()[0]
        lost_kinds[kind] = lost_kinds.get(kind, 0) + 1
    return {
        "events": len(rep),
        "script_events": len(ref),
        "lost": len(lost),
        "lost_kinds": lost_kinds,
        "reordered": len(reordered),
        "extra": extra,
        "median": percentile(errors, 50),
        "p90": percentile(errors, 90),
        "p99": percentile(errors, 99),
        "max": errors[-1] if errors else float("nan"),
        "duration_s": (rep[-1][0] - rep[0][0]) / 1000 if rep else 0.0,
        "by_kind": {k: [percentile(sorted(v), 50), max(v)] for k, v in by_kind.items()},
    }


def run(args):
    ref = read_script(args.script)
    rep = read_monitor(args.monitor_log)[args.skip_leading :]
    if args.cut_at_move:
        rep = cut_at_move(rep, tuple(args.cut_at_move.split(",")))
    if args.drop_tail_keys:
        rep = drop_tail_keys(rep, set(args.drop_tail_keys.split(",")))
    result = evaluate(ref, rep)
    result["label"] = args.label
    print(json.dumps(result))


def span(values, fmt):
    lo, hi = min(values), max(values)
    return fmt.format(lo) if fmt.format(lo) == fmt.format(hi) else f"{fmt.format(lo)}–{fmt.format(hi)}"


def table(args):
    runs = {}
    for line in open(args.runs):
        r = json.loads(line)
        runs.setdefault(r["label"], []).append(r)
    # The percentiles are of the matched events only: each row says beside them how many those are.
    print("| replayer | runs | lost | reordered | extra | errors of (matched events) | median | p90 | p99 | max | duration (s) |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for label, rs in runs.items():
        kinds = sorted({k for r in rs for k in r["lost_kinds"]})
        lost = span([r["lost"] for r in rs], "{}")
        if kinds:
            lost += " (" + ", ".join(f"{k} {span([r['lost_kinds'].get(k, 0) for r in rs], '{}')}" for k in kinds) + ")"
        cells = [label, str(len(rs)), lost, span([r["reordered"] for r in rs], "{}"), span([r["extra"] for r in rs], "{}")]
        cells.append(span([r.get("script_events", 0) - r["lost"] for r in rs], "{}") + " of " +
                     span([r.get("script_events", 0) for r in rs], "{}"))
        cells += [span([r[c] for r in rs], "{:.1f}") for c in ("median", "p90", "p99", "max")]
        cells.append(span([r["duration_s"] for r in rs], "{:.3f}"))
        print("| " + " | ".join(cells) + " |")
    kinds = ["move", "click down", "click up", "key down", "key up"]
    print()
    print("Error by kind (ms): median / max, each the range over the runs.")
    print()
    print("| replayer | " + " | ".join(kinds) + " |")
    print("|---|" + "---|" * len(kinds))
    for label, rs in runs.items():
        cells = [label]
        for k in kinds:
            got = [r["by_kind"][k] for r in rs if k in r["by_kind"]]
            cells.append(f"{span([g[0] for g in got], '{:.1f}')} / {span([g[1] for g in got], '{:.1f}')}" if got else "—")
        print("| " + " | ".join(cells) + " |")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("run")
    p.add_argument("label")
    p.add_argument("script")
    p.add_argument("monitor_log")
    p.add_argument("--skip-leading", type=int, default=0)
    p.add_argument("--cut-at-move", default="")
    p.add_argument("--drop-tail-keys", default="")
    p.set_defaults(func=run)
    p = sub.add_parser("table")
    p.add_argument("runs")
    p.set_defaults(func=table)
    args = parser.parse_args(argv[1:])
    args.func(args)


if __name__ == "__main__":
    main(sys.argv)
