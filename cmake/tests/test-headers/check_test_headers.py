#!/usr/bin/env python3
"""Fails unless every compile command that takes the test programs' precompiled headers is
compiled as position-independent as the headers it takes: the -fPIC headers for a file compiled
with -fPIC (whatever comes first on its line, the last of -fPIC and -fPIE decides), the -fPIE
ones for the others; and none compiled with -pthread, which the headers are not. The compilers
refuse or silently skip a header made with other options.

Usage: check_test_headers.py compile_commands.json
"""
import json
import re
import shlex
import sys

HEADERS = re.compile(r"zolm_test_headers_(pie|pic)\.dir")


def compiled_kind(arguments):
    """pic or pie: the last position-independence option of one command."""
    kind = "pie"
    for argument in arguments:
        if argument == "-fPIC":
            kind = "pic"
        elif argument == "-fPIE":
            kind = "pie"
    return kind


def main():
    with open(sys.argv[1], encoding="utf-8") as stream:
        entries = json.load(stream)
    users = 0
    offences = []
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        taken = {match.group(1) for argument in arguments for match in [HEADERS.search(argument)]
                 if match}
        if not taken:
            continue
        users += 1
        kind = compiled_kind(arguments)
        if taken != {kind}:
            offences.append(f"{entry['file']}: compiled {kind}, takes {', '.join(sorted(taken))}")
        if "-pthread" in arguments:
            offences.append(f"{entry['file']}: compiled with -pthread, which the headers are not")
    if offences:
        print(f"{len(offences)} files take precompiled headers of another kind:")
        for line in offences[:40]:
            print("  " + line)
        return 1
    if users == 0:
        print("no compile command takes the test programs' precompiled headers")
        return 1
    print(f"passed: {users} compile commands take headers of their own kind")
    return 0


if __name__ == "__main__":
    sys.exit(main())
