#!/usr/bin/env python3
"""Fails unless a precompiled test header still serves once the folder it was made in is gone,
as one the compiler cache brings from another clone must. The header is made again with the
build's own command for zolm_test_headers_pie, in a scratch folder; the scratch copy of the
generated header is then deleted, and a test file is compiled with the precompiled header alone.

Usage: check_moved_header.py compile_commands.json
"""
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

TARGET_DIR = "zolm_test_headers_pie.dir"

TEST_FILE = """
TEST(MovedHeader, Compiles) {
  std::vector<std::string> words{"a", "b"};
  EXPECT_EQ(words.size(), 2u);
}
"""


def creation_entry(entries):
    """The compile command that makes the -fPIE precompiled header."""
    for entry in entries:
        if TARGET_DIR in entry["file"] and entry["file"].endswith("cmake_pch.hxx.cxx"):
            return entry
    return None


def main():
    with open(sys.argv[1], encoding="utf-8") as stream:
        entry = creation_entry(json.load(stream))
    if entry is None:
        print(f"no compile command makes the precompiled header of {TARGET_DIR}")
        return 1
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    made_in = os.path.dirname(entry["file"])
    with tempfile.TemporaryDirectory() as scratch:
        folder = os.path.join(scratch, "made-in")
        shutil.copytree(made_in, folder, ignore=shutil.ignore_patterns("*.ast", "*.o"))
        header = os.path.join(scratch, "moved.ast")
        create = []
        skip = False
        for argument in arguments:
            if skip:
                skip = False
                create.append(header)
            elif argument == "-o":
                skip = True
                create.append(argument)
            else:
                create.append(argument.replace(made_in, folder))
        made = subprocess.run(create, cwd=entry["directory"], capture_output=True, text=True)
        if made.returncode != 0:
            print("the header could not be made:\n" + made.stderr[-4000:])
            return 1
        shutil.rmtree(folder)

        source = os.path.join(scratch, "MovedHeaderTest.cpp")
        with open(source, "w", encoding="utf-8") as stream:
            stream.write(TEST_FILE)
        # The options of the creation without what makes a header: those of a test file.
        use = [create[0]]
        rest = iter(create[1:])
        for argument in rest:
            if argument in ("-o", "-c", "-include"):
                next(rest)
            elif argument == "-Xclang":
                following = next(rest)
                if following not in ("-emit-pch", "-fno-pch-timestamp", "-fmodules-embed-all-files"):
                    use += [argument, following]
            elif argument in ("-x", "c++-header", "-fpch-instantiate-templates"):
                continue
            else:
                use.append(argument)
        use += ["-include-pch", header, "-fsyntax-only", source]
        compiled = subprocess.run(use, cwd=entry["directory"], capture_output=True, text=True)
        if compiled.returncode != 0:
            print("a test file cannot take the header once its folder is gone:\n" + compiled.stderr[-4000:])
            return 1
    print("passed: the precompiled header serves without the folder it was made in")
    return 0


if __name__ == "__main__":
    sys.exit(main())
