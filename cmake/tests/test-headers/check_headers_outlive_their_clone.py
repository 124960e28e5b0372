#!/usr/bin/env python3
"""Fails unless the test programs' precompiled header still serves once the folder it was made
in is gone, as it must when the compiler cache hands it to a clone in another folder: it is made
again in a scratch folder with the build's own command, that folder is renamed away, and a test
file is compiled with the header from its new place.

Usage: check_headers_outlive_their_clone.py compile_commands.json
"""
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

CONSUMER = '#include <gtest/gtest.h>\nTEST(Relocated, Header) { EXPECT_EQ(std::string("a"), "a"); }\n'


def creation_entry(entries):
    """The compile command that makes the -fPIE kind of the header."""
    for entry in entries:
        if entry["file"].endswith("zolm_test_headers_pie.dir/cmake_pch.hxx.cxx"):
            return entry
    return None


def without(arguments, options):
    """`arguments` less each option named in `options` and the value that follows it."""
    kept = []
    index = 0
    while index < len(arguments):
        if arguments[index] in options:
            index += 2
        else:
            kept.append(arguments[index])
            index += 1
    return kept


def without_pair(arguments, first, second):
    """`arguments` less each `first` that `second` follows, and that `second`."""
    kept = []
    index = 0
    while index < len(arguments):
        if arguments[index:index + 2] == [first, second]:
            index += 2
        else:
            kept.append(arguments[index])
            index += 1
    return kept


def main():
    with open(sys.argv[1], encoding="utf-8") as stream:
        entry = creation_entry(json.load(stream))
    if entry is None:
        print("no compile command makes the test programs' precompiled header")
        return 1
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    made_in = os.path.dirname(entry["file"])
    with tempfile.TemporaryDirectory() as scratch:
        clone = os.path.join(scratch, "clone")
        shutil.copytree(made_in, clone, ignore=shutil.ignore_patterns("*.ast", "*.o", "*.d"))
        header = os.path.join(clone, "header.ast")
        make = [argument.replace(made_in, clone) for argument in arguments]
        make = without(make, {"-o"}) + ["-o", header]
        made = subprocess.run(make, cwd=entry["directory"], capture_output=True, text=True)
        if made.returncode != 0:
            print("making the header failed:\n" + made.stderr[-4000:])
            return 1
        gone = os.path.join(scratch, "moved")
        os.rename(clone, gone)
        consumer = os.path.join(scratch, "consumer.cpp")
        with open(consumer, "w", encoding="utf-8") as stream:
            stream.write(CONSUMER)
        # The same options, less those that make a header.
        use = without(without_pair(arguments, "-Xclang", "-emit-pch"), {"-include", "-o", "-c", "-x"})
        use += ["-include-pch", os.path.join(gone, "header.ast"), "-fsyntax-only", consumer]
        used = subprocess.run(use, cwd=entry["directory"], capture_output=True, text=True)
        if used.returncode != 0:
            print("the header made in a folder that is gone did not serve:\n" + used.stderr[-4000:])
            return 1
    print("passed: the header serves from another folder once its own is gone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
