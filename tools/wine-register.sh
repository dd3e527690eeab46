#!/usr/bin/env bash
# Registers the build's COM servers in the current (private) Wine prefix only.
# The saver itself never registers anything on a user's machine.
set -uo pipefail
build=${1:-build/win64}
[ -n "${WINEPREFIX:-}" ] || { echo "wine-register: no WINEPREFIX set" >&2; exit 1; }
case "$WINEPREFIX" in "$HOME/.wine"|"$HOME/.wine/") echo "wine-register: refusing ~/.wine" >&2; exit 1;; esac
if [ -f "$build/swfplayer.dll" ]; then
  wine regsvr32 /s "$(winepath -w "$build/swfplayer.dll")" >/dev/null 2>&1
fi
exit 0
