#!/usr/bin/env bash
# Runs every libFuzzer target of build/fuzz for the given seconds each, on its
# corpus below build/fuzz/corpus/<target> (seeded from the checked-in one).
# A finding is kept under build/fuzz/findings/<target>/ and the target goes on
# for the rest of its time, so that one campaign reports every target. Prints
# per target: executions, corpus size and findings, then the table again.
# Exit status 1 when anything was found.
#   tools/fuzz.sh [seconds] [target...]   (default: every target, in name order)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift $(($# > 0 ? 1 : 0))
fuzzers=()
if [ $# -gt 0 ]; then
  for target in "$@"; do fuzzers+=("build/fuzz/tests/fuzz/$target"); done
else
  fuzzers=(build/fuzz/tests/fuzz/fuzz_*)
fi
max_restarts=10
status=0
table=()

for fuzzer in "${fuzzers[@]}"; do
  [ -x "$fuzzer" ] || { echo "fuzz: no $fuzzer"; status=1; continue; }
  name=$(basename "$fuzzer")
  corpus=build/fuzz/corpus/$name
  findings=build/fuzz/findings/$name
  log=build/fuzz/$name.log
  mkdir -p "$corpus" "$findings"
  [ -d "tests/fuzz/corpus/$name" ] && cp -n tests/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null
  marker=build/fuzz/.started-$name
  touch "$marker"
  echo "fuzz: $name for ${seconds}s"
  : >"$log"
  executions=0
  runs=0
  end=$((SECONDS + seconds))
  # libFuzzer stops at its first finding: start it again for the time left.
  while [ $((end - SECONDS)) -gt 0 ] && [ $runs -lt $max_restarts ]; do
    runs=$((runs + 1))
    "$fuzzer" -max_total_time=$((end - SECONDS)) -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" >"$log.run" 2>&1
    rc=$?
    cat "$log.run" >>"$log"
    done_here=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log.run" | tail -n1 | grep -oE '[0-9]+$')
    # A crash may leave no final statistics: the last progress line counts.
    [ -n "$done_here" ] || done_here=$(grep -oE '^#[0-9]+' "$log.run" | tail -n1 | tr -d '#')
    executions=$((executions + ${done_here:-0}))
    if [ $rc -ne 0 ]; then
      echo "fuzz: $name stopped ($rc) after ${done_here:-0} executions:"
      grep -E 'ERROR|SUMMARY|Test unit written|deadly signal|timeout|out-of-memory' "$log.run" | head -n 8
    else
      break
    fi
  done
  rm -f "$log.run"
  found=$(find "$findings" -type f -newer "$marker" ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$findings" -type f -newer "$marker" -name 'slow-unit-*' | wc -l)
  files=$(find "$corpus" -type f | wc -l)
  kbytes=$(du -sk "$corpus" | cut -f1)
  line=$(printf '%-20s %6ss %12s executions %7s corpus files %7s KB %3s findings %3s slow' \
    "$name" "$seconds" "$executions" "$files" "$kbytes" "$found" "$slow")
  echo "fuzz: $line"
  table+=("$line")
  if [ $found -gt 0 ]; then
    echo "fuzz: $name FAILED ($log), findings in $findings:"
    find "$findings" -type f -newer "$marker" ! -name 'slow-unit-*' | head -n 10
    tail -n 30 "$log"
    status=1
  fi
done

echo "fuzz: summary"
printf '  %s\n' "${table[@]}"
exit $status
