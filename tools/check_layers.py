#!/usr/bin/env python3
"""Checks the include direction of the layers under src/.

library -> handlers -> client -> records -> runtime -> platform: a file may include from its own
layer and from the layers its layer uses, all of them below it, never from one above. USES names
them for each layer, so that a layer skips another only where the table says so (the handlers
reach the platform only through the client). Only src/platform/ includes the platform's own
headers (libcurl, iconv, the Windows and POSIX system headers), and only src/library/ the public
C header. Prints "<file>:<line>: <reason>" for each breach and exits 1 if there is any.

Usage: check_layers.py <src folder>
"""

import os
import re
import sys

LAYERS = ["platform", "runtime", "records", "client", "handlers", "library"]
# The layers below each layer that it may include from.
USES = {
    "platform": [],
    "runtime": ["platform"],
    "records": ["runtime"],
    "client": ["records", "runtime", "platform"],
    "handlers": ["client", "records", "runtime"],
    "library": ["handlers", "client", "runtime"],
}
PUBLIC_HEADER_ROOT = "vornexa"
# Headers that only the platform adapters may include.
PLATFORM_HEADERS = re.compile(
    r"^(curl/|iconv\.h$|windows\.h$|winhttp\.h$|winsock2?\.h$|unistd\.h$|fcntl\.h$|"
    r"pthread\.h$|dlfcn\.h$|sys/)",
    re.IGNORECASE,
)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".inc")


def check_file(path, layer, display):
    """Returns the breaches of one file as "<display>:<line>: <reason>" texts."""
    rank = LAYERS.index(layer)
    uses = ", ".join(USES[layer]) or "none"
    problems = []
    with open(path, encoding="utf-8", errors="replace") as stream:
        for number, line in enumerate(stream, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, target = match.groups()
            first = target.split("/", 1)[0]
            if bracket == '"' and first in LAYERS and LAYERS.index(first) > rank:
                problems.append(f"{display}:{number}: {layer} includes {target} from {first}, "
                                "a layer above it")
            elif bracket == '"' and first in LAYERS and first not in [layer] + USES[layer]:
                problems.append(f"{display}:{number}: {layer} includes {target} from {first}, "
                                f"a layer it does not use (it uses: {uses})")
            elif first == PUBLIC_HEADER_ROOT and layer != "library":
                problems.append(f"{display}:{number}: {layer} includes the public header "
                                f"{target}; only library does")
            elif PLATFORM_HEADERS.match(target) and layer != "platform":
                problems.append(f"{display}:{number}: {layer} includes the platform header "
                                f"{target}; only platform does")
    return problems


def check_tree(src):
    """Returns every breach under the src folder, in a stable order."""
    problems = []
    for layer in LAYERS:
        top = os.path.join(src, layer)
        for folder, subfolders, files in os.walk(top):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    path = os.path.join(folder, name)
                    problems += check_file(path, layer, os.path.relpath(path, src))
    return problems


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_layers.py <src folder>", file=sys.stderr)
        return 2
    problems = check_tree(argv[1])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
