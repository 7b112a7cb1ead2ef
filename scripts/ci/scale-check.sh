#!/bin/sh
# Builds the record model scale check (a synthetic schema the size of the whole data model, as a
# static and a shared library plus a round trip over every type) and runs it. It borrows the
# default preset's build folder and turns the option off again afterwards, so that folder's
# everyday builds stay as fast as before. About 4 minutes on 2 cores.
set -eu
cd "$(dirname "$0")/../.."
[ -f build/default/build.ninja ] || cmake --preset default
trap 'cmake -DVORNEXA_SCALE_CHECK=OFF build/default >/dev/null' EXIT INT TERM
cmake -DVORNEXA_SCALE_CHECK=ON build/default >/dev/null
cmake --build build/default --target vx_records_scale vx_records_scale_shared records_scale_check
ctest --test-dir build/default -R '^records\.scale_check$' --output-on-failure --no-tests=error
