#!/bin/sh
# Runs one step of CI and prints its wall time as "step NAME: N s", also when it fails (then with
# its exit status), so that a CI run that grows shows where.
#   scripts/ci/step.sh NAME COMMAND [ARGUMENT...]
set -u
name="$1"
shift
start=$(date +%s)
status=0
"$@" || status=$?
seconds=$(($(date +%s) - start))
if [ "$status" -eq 0 ]; then
  echo "step $name: $seconds s"
else
  echo "step $name: $seconds s, failed with exit status $status"
fi
exit "$status"
