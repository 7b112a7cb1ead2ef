#!/bin/sh
# CI: the exports' concurrency tests under ThreadSanitizer (only that test program is built).
set -eu
cd "$(dirname "$0")/../.."
scripts/test.sh tsan
