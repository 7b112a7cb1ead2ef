#!/bin/sh
# Installs the Debian packages the library, its tests and benchmarks build against.
# Safe to run more than once: apt-get skips what is already there.
set -eu
PACKAGES="build-essential cmake ninja-build pkg-config python3 \
  libcurl4-openssl-dev zlib1g-dev rapidjson-dev libcpp-httplib-dev libssl-dev openssl \
  libgtest-dev libgmock-dev libbenchmark-dev ca-certificates tzdata locales clang-format"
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
