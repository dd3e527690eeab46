#!/usr/bin/env bash
# Runs a command with the current private Wine prefix on two monitors: Xephyr
# inside the current display, 800x600 and 640x480 side by side (Xinerama), and
# Wine told to take the monitors from Xinerama instead of XRandR. Screenshot
# requests of the black-box driver are answered from the Xephyr display. The
# prefix is put back on the original display afterwards, with its persistent
# wineserver.
#   tools/two-monitors.sh wine build/win64/blackbox.exe --gtest_filter=ShowMonitors.*
set -uo pipefail
[ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] || { echo "two-monitors: no Wine environment" >&2; exit 1; }
case "$WINEPREFIX" in "$HOME/.wine"|"$HOME/.wine/") echo "two-monitors: refusing ~/.wine" >&2; exit 1;; esac
here=$(cd "$(dirname "$0")" && pwd)
outer=$DISPLAY

displayfile=$(mktemp)
Xephyr -displayfd 3 -screen 800x600 -screen 640x480 +xinerama -ac -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xephyr=$!
for _ in $(seq 1 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
inner=:$(head -n1 "$displayfile")
rm -f "$displayfile"

requests=$(mktemp -d)
cleanup() {
  wineserver -k >/dev/null 2>&1
  DISPLAY=$outer wine reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1
  [ -n "${server:-}" ] && kill "$server" >/dev/null 2>&1
  kill "$xephyr" >/dev/null 2>&1
  wait "$xephyr" 2>/dev/null
  rm -rf "$requests"
  DISPLAY=$outer wineserver -p >/dev/null 2>&1
  DISPLAY=$outer wine cmd.exe /c exit >/dev/null 2>&1 </dev/null
}
trap cleanup EXIT

wineserver -k >/dev/null 2>&1
export DISPLAY=$inner
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1
wineserver -p >/dev/null 2>&1
wine cmd.exe /c exit >/dev/null 2>&1 </dev/null

export FLASHSAVER_SCREEN_REQUESTS=$requests
"$here/screen-server.sh" "$requests" </dev/null >/dev/null 2>&1 &
server=$!
export FLASHSAVER_EXPECT_MONITORS=2
"$@"
