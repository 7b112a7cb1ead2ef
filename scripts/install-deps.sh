#!/bin/sh
# Installs the Debian packages the library, its tests and benchmarks build against (clang and
# its sanitizer runtimes and symbolizer for the clang, tsan and fuzz builds).
# With --windows also what the Windows builds need: the MinGW-w64 compilers and zlib, and Wine to
# run the 64-bit twin's tests.
# Safe to run more than once: what is already there is skipped.
set -eu
PACKAGES="build-essential cmake ninja-build pkg-config python3 \
  libcurl4-openssl-dev zlib1g-dev rapidjson-dev libcpp-httplib-dev libssl-dev openssl \
  libgtest-dev libgmock-dev libbenchmark-dev ca-certificates tzdata locales clang-format \
  clang-14 libclang-rt-14-dev llvm-14"
# Not wine32: it breaks the 64-bit loader on these machines.
WINDOWS_PACKAGES="g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev \
  wine64 wine libgnutls30"
if [ "${1:-}" = "--windows" ]; then
  PACKAGES="$PACKAGES $WINDOWS_PACKAGES"
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -q --no-install-recommends $missing
fi
# A decimal-comma locale lets the tests prove that number reading ignores the process locale.
if ! locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$'; then
  $SUDO localedef -i tr_TR -f UTF-8 tr_TR.UTF-8 || echo "tr_TR.UTF-8 locale not generated; the locale test will skip"
fi
