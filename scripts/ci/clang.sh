#!/bin/sh
# CI: the clang build with AddressSanitizer + UndefinedBehaviorSanitizer (it also builds the fuzz
# targets) and the whole test suite on it.
set -eu
cd "$(dirname "$0")/../.."
scripts/test.sh clang
