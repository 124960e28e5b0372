#!/usr/bin/env python3
"""Fails when a compile command names the source or build tree's absolute path where the
compiler cache cannot take it for a relative one.

The cache (CCACHE_BASEDIR) rewrites the paths of include folders, forced includes, the source
and the outputs; a path anywhere else (a macro's value above all) makes that file a cache miss
in every other clone of the tree, as CI's is.

Usage: check_compile_paths.py compile_commands.json source_root build_root
"""
import json
import shlex
import sys

# Options whose next argument, or whose joined rest, is a path the cache rewrites.
PATH_OPTIONS = ("-I", "-isystem", "-iquote", "-idirafter", "-include", "-imacros", "-o", "-c",
                "-MF", "-MT", "-MQ")


def offending_arguments(arguments, roots):
    """The arguments of one command that name a root outside a rewritten place."""
    found = []
    skip_next = False
    for index, argument in enumerate(arguments):
        if index == 0 or skip_next:
            skip_next = False
            continue
        if argument in PATH_OPTIONS:
            skip_next = True
            continue
        if argument.startswith("-I"):
            continue  # an include folder joined to its option
        if not argument.startswith("-"):
            continue  # the source file
        if any(root in argument for root in roots):
            found.append(argument)
    return found


def main():
    commands_file, source_root, build_root = sys.argv[1:4]
    with open(commands_file, encoding="utf-8") as stream:
        entries = json.load(stream)
    roots = (source_root.rstrip("/") + "/", build_root.rstrip("/") + "/")
    offences = []
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        for argument in offending_arguments(arguments, roots):
            offences.append(f"{entry['file']}: {argument}")
    if offences:
        print(f"{len(offences)} compile arguments name the tree's absolute path:")
        for line in offences[:40]:
            print("  " + line)
        return 1
    print(f"passed: {len(entries)} compile commands name the trees only where the cache rewrites them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
