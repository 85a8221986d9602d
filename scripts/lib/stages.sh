# Stages of a test run and their tally, for the scripts that run tests (sourced, not run).
#
# Each stage adds what it ran to the tally: a ctest run its tests, a script that ends with a line
# "N passed, M failed" those counts, any other command one check. stage_summary prints a line per
# stage (and, under a ctest stage, a "failed:" line per failed test) and ends with exactly
# "N passed, M failed", the sum; it fails when M is not 0. A stage
# that fails does not stop the run, so that the summary shows every stage.

stage_lines=()
stage_passed=0
stage_failed=0

# stage_record <name> <passed> <failed> <seconds> [<what failed, a line each>]
stage_record() {
  stage_lines+=("$(printf '%-34s %5d passed, %d failed  (%dm%02ds)' "$1" "$2" "$3" $(($4 / 60)) $(($4 % 60)))")
  local failure
  while IFS= read -r failure; do
    [ -n "$failure" ] && stage_lines+=("    failed: $failure")
  done <<<"${5:-}"
  stage_passed=$((stage_passed + $2))
  stage_failed=$((stage_failed + $3))
}

# stage_check <name> <command...>: one check, passed when the command exits 0.
stage_check() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name ==="
  if "$@"; then
    stage_record "$name" 1 0 $((SECONDS - start))
    return 0
  fi
  echo "$name: FAILED"
  stage_record "$name" 0 1 $((SECONDS - start))
  return 1
}

# stage_counted <name> <command...>: a command whose output ends with "N passed, M failed".
# A command that fails without saying what failed counts one failure more.
stage_counted() {
  local name=$1 start=$SECONDS log status line passed=0 failed=1
  shift
  echo "=== $name ==="
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)
  rm -f "$log"
  if [[ $line =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
    passed=${BASH_REMATCH[1]}
    failed=${BASH_REMATCH[2]}
    [ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
  fi
  stage_record "$name" "$passed" "$failed" $((SECONDS - start))
  [ "$failed" -eq 0 ]
}

# stage_ctest <name> <ctest arguments...>: the tests ctest runs, from its closing line. No test
# found, or ctest failing without a closing line, is one failure. The summary names the tests
# that failed, since a log's tail may be all that is kept of a run.
stage_ctest() {
  local name=$1 start=$SECONDS log status line failures passed=0 failed=1
  shift
  echo "=== $name ==="
  log=$(mktemp)
  ctest "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  # ctest closes a failed run with "The following tests FAILED:" and a line per test.
  failures=$(sed -n '/^The following tests FAILED:/,$ { /^[[:space:]]*[0-9]\+ - /{ s/^[[:space:]]*[0-9]\+ - //; p } }' "$log")
  rm -f "$log"
  if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]] && [ "${BASH_REMATCH[2]}" -gt 0 ]; then
    failed=${BASH_REMATCH[1]}
    passed=$((BASH_REMATCH[2] - failed))
    [ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
  fi
  stage_record "$name" "$passed" "$failed" $((SECONDS - start)) "$failures"
  [ "$failed" -eq 0 ]
}

# stage_summary [<title>]: one line per stage, then "N passed, M failed"; fails when anything
# failed.
stage_summary() {
  local line
  echo "=== ${1:+$1: }summary ==="
  for line in "${stage_lines[@]}"; do
    echo "  $line"
  done
  echo "$stage_passed passed, $stage_failed failed"
  [ "$stage_failed" -eq 0 ]
}
