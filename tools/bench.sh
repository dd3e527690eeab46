#!/usr/bin/env bash
# make bench: builds the benchmarks (target "benchmarks" of tests/bench) and
# runs every bench_* program, printing its figures: the native ones of the
# bench preset directly, the Windows ones under Wine in a private display and
# prefix. A benchmark is a program of its own in tests/bench: nothing to add here.
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/wine-env.sh

tools/setup.sh || exit 1
mkdir -p build
status=0

configure() {  # preset
  # A folder configured against a toolchain file that has since gone only
  # configures afresh.
  cmake --preset "$1" >"build/configure-$1.log" 2>&1 ||
    cmake --preset "$1" --fresh >"build/configure-$1.log" 2>&1 ||
    { cat "build/configure-$1.log"; return 1; }
}

if configure bench && cmake --build --preset bench -j2 --target benchmarks; then
  for program in build/bench/tests/bench/bench_*; do
    [ -x "$program" ] || continue
    echo "==> $(basename "$program")"
    "$program" || status=1
  done
else
  status=1
fi

if configure win64 && cmake --build --preset win64 -j2 --target benchmarks; then
  WINE_ENV_SCREEN=1920x1080 wine_env_start "$PWD/build/wineprefix"
  for program in build/win64/bench_*.exe; do
    name=$(basename "$program" .exe)
    echo "==> $name (Wine)"
    # Thousands of fixture files are made far quicker outside Wine: a
    # bench with a tests/bench/<name>_fixtures.py gets their folder.
    if [ -f "tests/bench/${name}_fixtures.py" ]; then
      fixtures=$PWD/build/bench-fixtures/$name
      python3 "tests/bench/${name}_fixtures.py" "$fixtures" || status=1
      wine "$program" "$(winepath -w "$fixtures")\\" </dev/null || status=1
    else
      wine "$program" </dev/null || status=1
    fi
    # A bench that names FLASHSAVER_BENCH_TWO_MONITORS runs again on two
    # monitors (tools/two-monitors.sh).
    if grep -q FLASHSAVER_BENCH_TWO_MONITORS "tests/bench/${name}_win.cpp" 2>/dev/null; then
      echo "==> $name (Wine, two monitors)"
      tools/two-monitors.sh wine "$program" </dev/null || status=1
    fi
  done
  wine_env_stop
else
  status=1
fi
exit $status
