"""Writes scripts/bench's results file from the JSON that each benchmark binary left in a
folder (one <binary>.json per binary, or <binary>-<part>.json for a binary that splits its
output, each its latest run; <binary>.failed, the end of the output of a binary whose latest
run failed): which binaries failed and why, when each ran and how often, the
median real time of every benchmark and its counters, for every benchmark of ours
("<case>/ours/...") the ratio of its median to that of each peer or floor measured beside it
("<case>/peer:.../..." or "<case>/floor:.../..." with the same arguments), both medians on
the ratio's line, and for every benchmark measured at three sizes or more (its first number
argument, bare or named as "events:1000") the growth of its time from each size to the next,
as the exponent k of n^k, and, when a goals file is given, each goal beside the figures it
applies to and whether they meet it (the file's own comment says its form).

Usage: bench-results.py RESULTS_FOLDER OUTPUT_FILE [GOALS_FILE]
The output is written to a temporary file that replaces OUTPUT_FILE only when complete."""
import fnmatch
import glob
import json
import math
import os
import sys

SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0, "MiB": 1.0}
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


# Named arguments whose number repeats the measurement rather than sizing it.
NOT_SIZES = {"iterations", "repeats", "threads", "min_time"}


def sized(name):
    """The name with its first number argument ("1000" or "events:1000") as "{n}", and that
    number; None without one."""
    parts = name.split("/")
    for i, part in enumerate(parts[1:], 1):
        label, _, number = part.rpartition(":")
        if number.isdigit() and label not in NOT_SIZES:
            sized_part = label + ":{n}" if label else "{n}"
            return "/".join(parts[:i] + [sized_part] + parts[i + 1:]), int(number)
    return None


def growth(medians):
    """Per benchmark measured at three sizes or more: its (size, time, unit) by size. Numbers
    that do not grow at least twofold from one to the next (0, 1, 2, ...) choose a case rather
    than a size."""
    families = {}
    for name, (_, time, unit, _) in medians.items():
        found = sized(name)
        if found:
            families.setdefault(found[0], []).append((found[1], time, unit))
    grown = {}
    for key, sizes in families.items():
        sizes.sort()
        if len(sizes) >= 3 and sizes[0][0] >= 1 and all(b[0] >= 2 * a[0] for a, b in zip(sizes, sizes[1:])):
            grown[key] = sizes
    return grown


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


def read_goals(path):
    """The goals file's lines as (kind, pattern, side or counter, goal)."""
    goals = []
    if not path:
        return goals
    with open(path) as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) != 4 or words[0] not in ("ratio", "counter"):
                sys.exit("bench-results: %s:%d: expected 'ratio|counter PATTERN NAME GOAL'" % (path, number))
            goals.append((words[0], words[1], words[2], float(words[3])))
    return goals


def ratios(medians):
    """Every ratio of ours to a peer or floor measured beside it: (case, side, ours, theirs, ratio),
    ours and theirs as (time, unit)."""
    found = []
    for name, (_, time, unit, _) in medians.items():
        key, side = split(name)
        if side != "ours":
            continue
        for other, (_, peer_time, peer_unit, _) in medians.items():
            other_key, other_side = split(other)
            if other_key == key and other_side != "ours" and peer_time > 0:
                ratio = time * SCALE[unit] / (peer_time * SCALE[peer_unit])
                found.append((key, other_side, (time, unit), (peer_time, peer_unit), ratio))
    return found


def ratio_goal(goals, key, side):
    """The goal of the ratio of case key to side, or None."""
    for kind, pattern, goal_side, goal in goals:
        if kind == "ratio" and goal_side == side and fnmatch.fnmatchcase(key, pattern):
            return goal
    return None


def verdict(value, goal):
    return "met" if value <= goal else "NOT MET"


def write_goals(out, goals, medians, found):
    print(file=out)
    print("Goals: each figure beside its goal (at most)", file=out)
    for kind, pattern, what, goal in goals:
        figures = []
        if kind == "ratio":
            figures = [("%s / %s" % (key, side), ratio) for key, side, _, _, ratio in found
                       if side == what and fnmatch.fnmatchcase(key, pattern)]
        else:
            figures = [("%s %s" % (name, what), counters[what]) for name, (_, _, _, counters) in medians.items()
                       if fnmatch.fnmatchcase(name, pattern) and isinstance(counters.get(what), (int, float))]
        if not figures:
            print("%-76s %8s  goal %-5g not measured" % (pattern + " / " + what, "-", goal), file=out)
        for label, value in figures:
            print("%-76s %8.2f  goal %-5g %s" % (label, value, goal, verdict(value, goal)), file=out)


def write(out, runs_of, medians, failures, goals):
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
    found = ratios(medians)
    for key, side, (time, unit), (peer_time, peer_unit), ratio in found:
        goal = ratio_goal(goals, key, side)
        beside = "  goal %g %s" % (goal, verdict(ratio, goal)) if goal is not None else ""
        print("%-60s ours %12.4g %-3s / %-24s %12.4g %-3s = %8.2f%s"
              % (key, time, unit, side, peer_time, peer_unit, ratio, beside), file=out)
    families = growth(medians)
    if families:
        print(file=out)
        print("Growth with size: time at each size, and k of n^k from each size to the next", file=out)
    for key, sizes in families.items():
        figures = "  ".join("%d: %.4g %s" % size for size in sizes)
        exponents = " ".join(
            "%.2f" % (math.log(b[1] * SCALE[b[2]] / (a[1] * SCALE[a[2]])) / math.log(b[0] / a[0]))
            if a[1] > 0 and b[1] > 0 else "-" for a, b in zip(sizes, sizes[1:]))
        print("%-60s %s   k: %s" % (key, figures, exponents), file=out)
    if goals:
        write_goals(out, goals, medians, found)


def main():
    folder, output = sys.argv[1], sys.argv[2]
    goals = read_goals(sys.argv[3] if len(sys.argv) > 3 else None)
    runs_of, medians = read_runs(folder)
    temporary = output + ".tmp"
    with open(temporary, "w") as out:
        write(out, runs_of, medians, read_failures(folder), goals)
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
