#!/bin/sh
# Builds the library with the default preset, starts the local demo server on a free port of
# 127.0.0.1, runs the example host against it and stops the server. Nothing leaves the machine.
# Extra arguments go to the example host: [--test] [user [password [method [jsonParams]]]].
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target vornexa_example_host vornexa_demo_server
bin=build/default/examples

out=$(mktemp)
"$bin/vornexa_demo_server" >"$out" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$out"' EXIT INT TERM

# The server prints its base URL once it listens.
tries=0
until url=$(head -n 1 "$out") && [ -n "$url" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "demo server did not start" >&2
    exit 1
  fi
  sleep 0.1
done
echo "demo server: $url"

if [ "$#" -eq 0 ]; then set -- demo demo; fi
NO_PROXY=127.0.0.1 no_proxy=127.0.0.1 VORNEXA_PRODUCTION_URL="$url" VORNEXA_TEST_URL="$url" \
  "$bin/vornexa_example_host" "$@"
