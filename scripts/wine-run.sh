#!/bin/sh
# Runs a Windows program under wine64, headless: no display, no Mono or Gecko add-ons, no Wine
# debug output. CTest runs the Windows twin's test programs through it. The prefix is WINEPREFIX
# when set (scripts/ci/windows.sh makes a fresh one), else one per user in the temporary folder.
set -eu
: "${WINEPREFIX:=${TMPDIR:-/tmp}/vornexa-wine-$(id -u)}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Debian's wine64 package keeps its loader out of PATH.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 || true
  "$wineserver" -w
fi
exec "$wine" "$@"
