#!/bin/sh
# CI: the Windows builds. The 32-bit DLL that hosts load is checked statically (these machines
# cannot run 32-bit Windows programs): its five exports carry their plain names and it imports
# system DLLs only. The 64-bit twin of the same sources runs the whole test suite under wine64,
# in a fresh Wine prefix that is removed afterwards.
set -eu
cd "$(dirname "$0")/../.."
scripts/install-deps.sh --windows

cmake --preset mingw-i686
cmake --build --preset mingw-i686
dll=build/mingw-i686/bin/vornexaapi.dll
dump=$(x86_64-w64-mingw32-objdump -p "$dll")
fail() {
  echo "$dll: $*" >&2
  exit 1
}
echo "$dump" | grep -q "^Magic.*010b" || fail "not a 32-bit (PE32) image"
exports=$(echo "$dump" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
[ "$exports" = "VornexaApiCall VornexaFreeMemory VornexaLogin VornexaRefreshToken VornexaTestLogin " ] ||
  fail "exports are '$exports'"
imports=$(echo "$dump" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
for name in $imports; do
  case "$name" in
    lib*.dll | *mingw* | *pthread* | zlib*.dll) fail "imports the MinGW runtime DLL $name" ;;
  esac
done
echo "$dll: $(stat -c %s "$dll") bytes; exports: $exports; imports: $imports"
# A 32-bit host links against the import library and the installed package.
scripts/ci/windows-host-link.sh

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vornexa-wine.XXXXXX")
export WINEPREFIX
trap '(wineserver -k || true) 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT
cmake --preset mingw-x86_64
cmake --build --preset mingw-x86_64
ctest --preset mingw-x86_64
