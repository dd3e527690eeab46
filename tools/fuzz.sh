#!/usr/bin/env bash
# Runs every libFuzzer target of build/fuzz for the given seconds each, on its
# corpus below tests/fuzz/corpus/<target> (seeded from the checked-in one).
set -uo pipefail
seconds=${1:-20}
status=0
for fuzzer in build/fuzz/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  [ -d "tests/fuzz/corpus/$name" ] && cp -n tests/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null
  echo "fuzz: $name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 "$corpus" >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED (build/fuzz/$name.log)"; tail -n 30 "build/fuzz/$name.log"; status=1
  fi
done
exit $status
