#!/bin/sh
# Links a 32-bit C host against the installed 32-bit DLL as a Windows host would: once against
# the import library, once through find_package(vornexaapi CONFIG REQUIRED) with the MinGW
# toolchain. The host takes the address of every export, so each link proves that the import
# library has the decorated "@N" names the header asks for; each host must then import exactly
# the DLL's five plain names. These machines cannot run 32-bit programs, so nothing is run.
set -eu
cd "$(dirname "$0")/../.."
[ -f build/mingw-i686/build.ninja ] || cmake --preset mingw-i686
cmake --build --preset mingw-i686 --target vornexaapi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
prefix="$tmp/prefix"
cmake --install build/mingw-i686 --prefix "$prefix" >/dev/null

# The names a host imports from vornexaapi.dll, sorted on one line.
imported() {
  x86_64-w64-mingw32-objdump -p "$1" |
    sed -n '/DLL Name: vornexaapi\.dll/,/^$/s/^\s*[0-9a-f]\+\s\+[0-9]\+\s\+//p' | sort | tr '\n' ' '
}
expected="VornexaApiCall VornexaFreeMemory VornexaLogin VornexaRefreshToken VornexaTestLogin "
check() {
  names=$(imported "$1")
  [ "$names" = "$expected" ] || {
    echo "$1: imports '$names' from vornexaapi.dll" >&2
    exit 1
  }
}

echo "i686 host: import library"
i686-w64-mingw32-gcc-posix -std=c11 -O2 -Wall -Wextra -Werror -I"$prefix/include" \
  -o "$tmp/implib-host.exe" tests/package/host.c "$prefix/lib/libvornexaapi.dll.a"
check "$tmp/implib-host.exe"

echo "i686 host: find_package"
# The toolchain searches packages under the MinGW root only, so the package folder is named.
cmake -S tests/package -B "$tmp/cmake-host" -G Ninja \
  --toolchain "$PWD/cmake/toolchains/mingw-i686.cmake" \
  -Dvornexaapi_DIR="$prefix/lib/cmake/vornexaapi" -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" >/dev/null
cmake --build "$tmp/cmake-host" >/dev/null
check "$tmp/cmake-host/package_host.exe"
