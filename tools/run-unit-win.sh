#!/usr/bin/env bash
# Runs the Windows unit tests (unit_win32.exe) under Wine in a private display
# and prefix, with the player control registered there; the argument is a
# GoogleTest filter.
#   tools/run-unit-win.sh 'SaverListsTest.*'
#   tools/run-unit-win.sh '*Password*:*Preview*'
# Build first: cmake --preset win64 && cmake --build --preset win64 -j2
set -uo pipefail
cd "$(dirname "$0")/.."
filter=${1:-*}
[ -f build/win64/unit_win32.exe ] || { echo "run-unit-win: build the win64 preset first" >&2; exit 1; }
source tools/wine-env.sh
wine_env_start "$PWD/build/wineprefix"
trap wine_env_stop EXIT
tools/wine-register.sh build/win64 || exit 1
cd build/win64 && wine unit_win32.exe --gtest_filter="$filter"
