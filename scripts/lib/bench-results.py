"""Writes scripts/bench's results file from the JSON that each benchmark binary left in a
folder (one <binary>.json per binary, or <binary>-<part>.json for a binary that splits its
output, each its latest run; <binary>.failed, the end of the output of a binary whose latest
run failed): which binaries failed and why, when each ran and how often, the
median real time of every benchmark and its counters, and for every benchmark of ours
("<case>/ours/...") the ratio of its median to that of each peer or floor measured beside it
("<case>/peer:.../..." or "<case>/floor:.../..." with the same arguments).

Usage: bench-results.py RESULTS_FOLDER OUTPUT_FILE
The output is written to a temporary file that replaces OUTPUT_FILE only when complete."""
import glob
import json
import os
import sys

SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
NOT_COUNTERS = {"name", "run_name", "run_type", "aggregate_name", "aggregate_unit", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
                "family_index", "per_family_instance_index", "label", "error_occurred",
                "error_message"}


def split(name):
    """The name without its side segment, and the side ("ours", "peer:...", "floor:...")."""
    parts = name.split("/")
    if len(parts) < 2:
        return name, ""
    return "/".join([parts[0]] + parts[2:]), parts[1]


def read_runs(folder):
    """Per binary: (date, repetitions), and per benchmark: (binary, time, unit, counters)."""
    runs_of = {}
    medians = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
        binary = os.path.basename(path)[:-5]
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print("bench-results: skipping %s: %s" % (path, e), file=sys.stderr)
            continue
        repetitions = 1
        for run in data.get("benchmarks", []):
            repetitions = max(repetitions, int(run.get("repetitions", 1)))
            if run.get("error_occurred"):
                continue
            if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                continue
            name = run.get("run_name", run["name"])
            counters = {k: v for k, v in run.items() if k not in NOT_COUNTERS}
            medians[name] = (binary, run["real_time"], run["time_unit"], counters)
        runs_of[binary] = (data.get("context", {}).get("date", "?"), repetitions)
    return runs_of, medians


def read_failures(folder):
    """Per binary whose latest run failed: the end of its output."""
    failures = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.failed"))):
        with open(path, errors="replace") as f:
            failures[os.path.basename(path)[:-7]] = f.read().strip()
    return failures


def write(out, runs_of, medians, failures):
    if failures:
        print("Failed benchmark binaries (the end of their output)", file=out)
        for binary, message in failures.items():
            print("%s: failed" % binary, file=out)
            for line in message.splitlines():
                print("    " + line, file=out)
        print(file=out)
    print("Latest run of each benchmark binary (date, repetitions)", file=out)
    for binary, (date, repetitions) in runs_of.items():
        print("%-28s %-28s %d" % (binary, date, repetitions), file=out)
    print(file=out)
    print("Median real time of each benchmark", file=out)
    for name, (binary, time, unit, counters) in medians.items():
        extra = " ".join("%s=%.4g" % (k, v) for k, v in counters.items()
                         if isinstance(v, (int, float)) and not isinstance(v, bool))
        print("%-28s %-60s %14.3f %s  %s" % (binary, name, time, unit, extra), file=out)
    print(file=out)
    print("Ratios of medians, ours / peer or floor (below 1: ours is faster)", file=out)
    for name, (_, time, unit, _) in medians.items():
        key, side = split(name)
        if side != "ours":
            continue
        for other, (_, peer_time, peer_unit, _) in medians.items():
            other_key, other_side = split(other)
            if other_key == key and other_side != "ours" and peer_time > 0:
                ratio = time * SCALE[unit] / (peer_time * SCALE[peer_unit])
                print("%-60s ours / %-24s %8.2f" % (key, other_side, ratio), file=out)


def main():
    folder, output = sys.argv[1], sys.argv[2]
    runs_of, medians = read_runs(folder)
    temporary = output + ".tmp"
    with open(temporary, "w") as out:
        write(out, runs_of, medians, read_failures(folder))
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
