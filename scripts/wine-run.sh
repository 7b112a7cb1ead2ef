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
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine64 wineboot --init >/dev/null 2>&1 || true
  wineserver -w
fi
exec wine64 "$@"
