#!/bin/sh
# Runs every fuzz target of the clang build for a fixed time on a copy of its seed corpus.
#   FUZZ_SECONDS  time per target (default 20)
#   FUZZ_JOBS     targets run at once (default 2)
#   FUZZ_TARGETS  the targets to run (default: every fuzz/*_fuzz.cpp)
# A crash leaves its input in build/clang/fuzz-findings/<target>/ and fails the script.
set -eu
cd "$(dirname "$0")/../.."
root="$(pwd)"
seconds="${FUZZ_SECONDS:-20}"
jobs="${FUZZ_JOBS:-2}"
targets="${FUZZ_TARGETS:-$(cd fuzz && ls ./*_fuzz.cpp | sed 's|^\./||; s|\.cpp$||')}"
build="$root/build/clang"
if [ ! -d "$build" ]; then cmake --preset clang; fi
# shellcheck disable=SC2086
cmake --build --preset clang --target $targets

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/sanitizers/ubsan.supp"
work="$build/fuzz-work"
findings="$build/fuzz-findings"
rm -rf "$work"
mkdir -p "$work" "$findings"

run_one() {
  name="$1"
  mkdir -p "$work/$name" "$findings/$name"
  cp "$root/fuzz/corpus/$name/"* "$work/$name/"
  if "$build/fuzz/$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=3072 \
      -dict="$root/fuzz/$name.dict" -artifact_prefix="$findings/$name/" -print_final_stats=1 \
      "$work/$name" >"$work/$name.log" 2>&1; then
    echo "$name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$') executions in ${seconds}s"
  else
    echo "$name: FAILED (log below; input in $findings/$name/)"
    tail -n 40 "$work/$name.log"
    return 1
  fi
}

status=0
running=0
pids=""
for name in $targets; do
  run_one "$name" &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    for pid in $pids; do wait "$pid" || status=1; done
    pids=""
    running=0
  fi
done
for pid in $pids; do wait "$pid" || status=1; done
exit "$status"
