#!/usr/bin/env bash
# Runs the black-box ctest entries that match a regular expression, in a
# private display and Wine prefix (tools/wine-env.sh) with the player control
# registered there, against the current win64 build.
#   tools/run-blackbox.sh 'blackbox_preview'      one entry (one test file)
#   tools/run-blackbox.sh 'blackbox_show_.*'      several
# Build first: cmake --preset win64 && cmake --build --preset win64 -j2
set -uo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: tools/run-blackbox.sh '<ctest regex>'" >&2; exit 2; }
[ -f build/win64/blackbox.exe ] || { echo "run-blackbox: build the win64 preset first" >&2; exit 1; }
source tools/wine-env.sh
wine_env_start "$PWD/build/wineprefix"
trap wine_env_stop EXIT
tools/wine-register.sh build/win64 || exit 1
ctest --preset win64 -R "$1"
