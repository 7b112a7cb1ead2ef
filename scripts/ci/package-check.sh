#!/bin/sh
# Installs the library into a temporary prefix and builds and runs a tiny host against it twice:
# once through find_package(vornexaapi CONFIG REQUIRED), once through pkg-config. Reuses the
# default preset's build when there is one.
set -eu
cd "$(dirname "$0")/../.."
[ -f build/default/build.ninja ] || cmake --preset default
cmake --build --preset default --target vornexaapi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
prefix="$tmp/prefix"
cmake --install build/default --prefix "$prefix" >/dev/null

echo "package: find_package"
cmake -S tests/package -B "$tmp/cmake-host" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" >/dev/null
cmake --build "$tmp/cmake-host" >/dev/null
"$tmp/cmake-host/package_host"

echo "package: pkg-config"
PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name vornexaapi.pc)")"
export PKG_CONFIG_PATH
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror -o "$tmp/pc-host" tests/package/host.c \
  $(pkg-config --cflags --libs vornexaapi)
LD_LIBRARY_PATH="$(pkg-config --variable=libdir vornexaapi)" "$tmp/pc-host"
