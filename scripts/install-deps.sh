#!/bin/sh
# Installs the Debian packages the library, its tests and benchmarks build against.
# With --windows also what the Windows builds need: the MinGW-w64 compilers and zlib, Wine to run
# the 64-bit twin's tests, and the full header of cpp-httplib (Debian ships it split, with the
# implementation in a Linux library), taken from Debian's source package.
# Safe to run more than once: what is already there is skipped.
set -eu
PACKAGES="build-essential cmake ninja-build pkg-config python3 \
  libcurl4-openssl-dev zlib1g-dev rapidjson-dev libcpp-httplib-dev libssl-dev openssl \
  libgtest-dev libgmock-dev libbenchmark-dev ca-certificates tzdata locales"
# Not wine32: it breaks the 64-bit loader on these machines.
WINDOWS_PACKAGES="g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev \
  wine64 wine libgnutls30 xz-utils patch"
MINGW_INCLUDE=/usr/local/share/vornexa-mingw/include

windows=false
if [ "${1:-}" = "--windows" ]; then
  windows=true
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

# The header-only cpp-httplib for the Windows tests: the upstream header of the source package
# of the same version as the installed one, with Debian's patches. Only source indexes in a
# temporary folder are used; the machine's apt configuration stays as it is.
if $windows && [ ! -f "$MINGW_INCLUDE/httplib.h" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$work/lists/partial"
  echo "deb-src http://deb.debian.org/debian $suite main" >"$work/sources.list"
  echo "deb-src http://deb.debian.org/debian-security $suite-security main" >>"$work/sources.list"
  apt_src() {
    apt-get -q -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null \
      -o Dir::State::Lists="$work/lists" -o APT::Sandbox::User=root "$@"
  }
  apt_src update >/dev/null
  version=$(dpkg-query -W -f='${Version}' libcpp-httplib-dev)
  (cd "$work" && apt_src source --download-only "cpp-httplib=$version" >/dev/null)
  mkdir -p "$work/src"
  tar -xf "$work"/cpp-httplib_*.orig.tar.* -C "$work/src" --strip-components=1
  tar -xf "$work"/cpp-httplib_*.debian.tar.* -C "$work/src"
  if [ -f "$work/src/debian/patches/series" ]; then
    while read -r patch; do
      case "$patch" in ''|'#'*) continue ;; esac
      patch -d "$work/src" -p1 -s <"$work/src/debian/patches/$patch"
    done <"$work/src/debian/patches/series"
  fi
  $SUDO mkdir -p "$MINGW_INCLUDE"
  $SUDO cp "$work/src/httplib.h" "$MINGW_INCLUDE/httplib.h"
fi
