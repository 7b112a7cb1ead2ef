#!/usr/bin/env python3
"""Checks that the hand-written C and C++ sources follow the repository's .clang-format.

Walks the folders that hold hand-written code (include, src, tests, tools, bench, examples);
generated sources live in the build tree only and are never looked at. Prints clang-format's
findings and exits 1 when a file would change.

Usage: check_format.py [--clang-format PROGRAM] <source root>
"""

import os
import subprocess
import sys

FOLDERS = ["include", "src", "tests", "tools", "bench", "examples"]
ENDINGS = (".h", ".hpp", ".c", ".cpp", ".inc")


def hand_written_sources(root):
    files = []
    for top in FOLDERS:
        for folder, subfolders, names in os.walk(os.path.join(root, top)):
            subfolders.sort()
            files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(ENDINGS)]
    return files


def main(argv):
    args = argv[1:]
    program = "clang-format"
    if len(args) == 3 and args[0] == "--clang-format":
        program, args = args[1], args[2:]
    if len(args) != 1 or not os.path.isfile(os.path.join(args[0], ".clang-format")):
        print("usage: check_format.py [--clang-format PROGRAM] <root holding .clang-format>",
              file=sys.stderr)
        return 2
    files = hand_written_sources(args[0])
    result = subprocess.run([program, "--style=file", "--dry-run", "--Werror", *files])
    if result.returncode != 0:
        print(f"not formatted: run `{program} -i` on the files named above", file=sys.stderr)
        return 1
    print(f"{len(files)} files formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
