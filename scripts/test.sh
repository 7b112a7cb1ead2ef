#!/bin/sh
# Builds the library with the given preset (default: "default") and runs its tests; the build and
# the test run each print their wall time.
set -eu
cd "$(dirname "$0")/.."
preset="${1:-default}"
step=scripts/ci/step.sh
cmake --preset "$preset"
$step "$preset build" cmake --build --preset "$preset"
$step "$preset tests" ctest --preset "$preset"
