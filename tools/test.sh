#!/usr/bin/env bash
# make test: installs what is missing, builds every preset, runs the native
# tests, the fuzz targets for a bounded time, and the Windows unit and
# black-box tests under Wine in a private display and prefix. Ends with one
# summary line: "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/wine-env.sh

FUZZ_SECONDS=${FUZZ_SECONDS:-8}
passed=0
failed=0
failures=()

count_ctest() {  # log name
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n1)
  if [ -z "$line" ]; then
    failed=$((failed + 1)); failures+=("$2 (no result)"); return
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + total - bad)); failed=$((failed + bad))
  [ "$bad" -eq 0 ] || failures+=("$2: $bad failed")
}

step() {  # name command...
  local name=$1; shift
  echo "==> $name"
  if "$@"; then return 0; fi
  failed=$((failed + 1)); failures+=("$name"); return 1
}

build_preset() {
  # A folder configured against a toolchain file that has since gone only
  # configures afresh.
  cmake --preset "$1" >"build/configure-$1.log" 2>&1 ||
    cmake --preset "$1" --fresh >"build/configure-$1.log" 2>&1 ||
    { cat "build/configure-$1.log"; return 1; }
  cmake --build --preset "$1"
}

tools/setup.sh || { echo "0 passed, 1 failed"; exit 1; }
mkdir -p build

if step "build native" build_preset native; then
  ctest --preset native -j2 2>&1 | tee build/ctest-native.log | tail -n 15
  count_ctest build/ctest-native.log "native tests"
fi

if step "build fuzz" build_preset fuzz; then
  step "fuzz (${FUZZ_SECONDS}s each)" tools/fuzz.sh "$FUZZ_SECONDS" && passed=$((passed + 1))
fi

if step "build win32 (compile only)" build_preset win32; then
  step "32-bit manifest without an execution level" tools/check-manifest.sh build/win32/flashsaver.scr \
    && passed=$((passed + 1))
fi

if step "build win64" build_preset win64; then
  step "64-bit manifest" tools/check-manifest.sh build/win32/flashsaver.scr build/win64/flashsaver.scr \
    && passed=$((passed + 1))
  wine_env_start "$PWD/build/wineprefix"
  step "register the player control" tools/wine-register.sh build/win64
  ctest --preset win64 2>&1 | tee build/ctest-win64.log | grep -vE '^\s*$' | tail -n 40
  count_ctest build/ctest-win64.log "Windows tests"
  wine_env_stop
  tools/screenshots.sh build/win64/screenshots || true
fi

if [ ${#failures[@]} -gt 0 ]; then
  echo "Failed: ${failures[*]}"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
