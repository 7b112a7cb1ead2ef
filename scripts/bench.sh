#!/bin/sh
# Builds the default preset and runs every benchmark program under bench/, then prints one
# Markdown table: each library figure beside its peer's from the same run.
#   scripts/bench.sh [extra Google Benchmark arguments, e.g. --benchmark_repetitions=3]
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default >&2
out="build/default/bench-results"
rm -rf "$out"
mkdir -p "$out"
for source in bench/*_bench.cpp; do
  name="$(basename "$source" .cpp)"
  echo "running $name" >&2
  "build/default/bench/$name" --benchmark_format=json --benchmark_out="$out/$name.json" \
    --benchmark_out_format=json "$@" >/dev/null
done
python3 scripts/bench_table.py "$out"
