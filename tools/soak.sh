#!/usr/bin/env bash
# make soak: the show under Wine with the built-in player through many movie
# replacements, on one monitor and then with its cover form on a second
# (tools/two-monitors.sh), each printing a table of the show's handles and
# memory read from outside every 50 replacements and the growth after
# warm-up; then the settings dialog opened and closed many times with saves
# in between. Not part of make test (about 15 minutes).
#   SOAK_REPLACEMENTS (1000) and SOAK_OPENINGS (200) change the counts.
set -uo pipefail
cd "$(dirname "$0")/.."
replacements=${SOAK_REPLACEMENTS:-1000}
openings=${SOAK_OPENINGS:-200}

cmake --preset win64 >/dev/null || cmake --preset win64 --fresh >/dev/null || exit 1
cmake --build --preset win64 --target soak || exit 1
source tools/wine-env.sh
wine_env_start "$PWD/build/wineprefix"
trap wine_env_stop EXIT

status=0
run() {  # name command...
  local name=$1; shift
  echo "==> $name"
  local start=$SECONDS
  "$@" || { echo "soak: $name FAILED"; status=1; }
  echo "    ($((SECONDS - start)) s)"
}
run "show, one monitor" wine build/win64/soak.exe show "$replacements"
run "show, two monitors" tools/two-monitors.sh wine build/win64/soak.exe show "$replacements" --cover
run "settings dialog" wine build/win64/soak.exe dialog "$openings"
exit $status
