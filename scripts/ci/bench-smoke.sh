#!/bin/sh
# Runs every benchmark once, briefly, so that a bench that no longer runs is seen. This measures
# nothing: the figures come from full runs (see bench/). Reuses the default preset's build.
set -eu
cd "$(dirname "$0")/../.."
[ -f build/default/build.ninja ] || cmake --preset default
cmake --build --preset default
for bench in build/default/bench/*_bench; do
  echo "bench smoke: $bench"
  "$bench" --benchmark_min_time=0.001 >/dev/null
done
echo "bench smoke: bench/invoice_urllib.py"
python3 bench/invoice_urllib.py 1 >/dev/null
