#!/usr/bin/env python3
"""Builds a small project in batches of two files (cmake/UnityBatches.cmake) in two folders and
fails unless: its program gives the sum of all five files; the batches hold each file once, in
the target's order, named below the source root; a second configure leaves the batches as they
were, so the build has nothing to do; and the clone in the other folder gets batches of the
same text, which the compiler cache then serves.

Usage: check_unity_batches.py cmake ninja UnityBatches.cmake fixture_folder
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

MEMBERS = ["one.cpp", "two.cpp", "three.cpp", "four.cpp", "five.cpp"]


def run(command, cwd=None):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed:\n{done.stdout[-3000:]}{done.stderr[-3000:]}")
    return done.stdout


def build_clone(cmake, ninja, module, fixture, folder):
    """Copies the fixture to `folder`, configures and builds it; the batches' texts by name."""
    shutil.copytree(fixture, folder)
    build = os.path.join(folder, "build")
    configure = [cmake, "-S", folder, "-B", build, "-G", "Ninja", f"-DCMAKE_MAKE_PROGRAM={ninja}",
                 f"-DZOLM_UNITY_MODULE={module}", "-DZOLM_UNITY_BATCH_SIZE=2"]
    run(configure)
    run([ninja, "-C", build])
    batches = {os.path.basename(path): open(path, encoding="utf-8").read()
               for path in glob.glob(os.path.join(build, "parts_unity", "batch*.cpp"))}
    stamps = {name: os.stat(os.path.join(build, "parts_unity", name)).st_mtime_ns for name in batches}
    return build, configure, batches, stamps


def main():
    cmake, ninja, module, fixture = sys.argv[1:5]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        build, configure, batches, stamps = build_clone(cmake, ninja, module, fixture,
                                                        os.path.join(scratch, "first"))
        total = run([os.path.join(build, "parts_sum")]).strip()
        if total != "11111":
            problems.append(f"the program printed {total}, not 11111: a file was lost or doubled")
        included = [re.findall(r'#include "([^"]+)"', batches[name])
                    for name in sorted(batches)]
        if len(batches) != 3:
            problems.append(f"{len(batches)} batches of five files in twos, not 3: {sorted(batches)}")
        flat = [member for batch in included for member in batch]
        if flat != MEMBERS:
            problems.append(f"the batches include {flat}, not each file once in order")
        if any(os.path.isabs(member) for member in flat):
            problems.append("a batch names a file by its absolute path")
        run(configure)
        again = {name: os.stat(os.path.join(build, "parts_unity", name)).st_mtime_ns for name in stamps}
        if again != stamps:
            problems.append("a second configure wrote the batches again")
        pending = run([ninja, "-C", build, "-n"])
        if "no work to do" not in pending:
            problems.append(f"an unchanged tree still builds:\n{pending}")
        _, _, other, _ = build_clone(cmake, ninja, module, fixture, os.path.join(scratch, "second"))
        if other != batches:
            problems.append("a clone in another folder gets batches of another text")
    for problem in problems:
        print(problem)
    if not problems:
        print("passed: 3 batches, each file once, relative, stable and the same in another folder")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
