#!/bin/sh
# Builds the library with the given preset (default: "default") and runs its tests.
set -eu
cd "$(dirname "$0")/.."
preset="${1:-default}"
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
