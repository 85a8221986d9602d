#!/usr/bin/env bash
# Runs the threading and cross-process tests (ctest labels "threads" and "processes") many times
# in a row under ThreadSanitizer and ASan+UBSan, pinned to a few cores and optionally with busy
# loops on the same cores, to show that no verdict depends on the machine's speed. Stops at the
# first failing run and names its failed tests. The last line is
#   repeat: N of N runs passed (tsan, asan)
# or, on a failure, says which run of which preset failed; the exit status is 0 only when every
# run passed.
#
#   scripts/repeat-tests.sh [--runs N] [--presets "tsan asan"] [--cores 0,1] [--jobs J]
#                           [--load[=K]] [--no-build]
#
#   --runs N      runs per preset (default 20)
#   --presets     the presets to build and run, in order (default "tsan asan")
#   --cores       the CPU list every test runs on, as taskset takes it (default 0,1)
#   --jobs J      tests run at once in each run (default: as many as the cores given)
#   --load[=K]    K busy loops pinned to the same cores for the whole repetition (default K:
#                 as many as the cores given), killed on exit
#   --no-build    run what is built
set -euo pipefail
cd "$(dirname "$0")/.."

runs=20
presets="tsan asan"
cores="0,1"
jobs=""
load=0
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --runs=*) runs="${1#*=}"; shift ;;
    --presets) presets="$2"; shift 2 ;;
    --presets=*) presets="${1#*=}"; shift ;;
    --cores) cores="$2"; shift 2 ;;
    --cores=*) cores="${1#*=}"; shift ;;
    --jobs) jobs="$2"; shift 2 ;;
    --jobs=*) jobs="${1#*=}"; shift ;;
    --load) load=-1; shift ;;
    --load=*) load="${1#*=}"; shift ;;
    --no-build) build=0; shift ;;
    -h | --help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "repeat-tests: unknown argument $1" >&2; exit 2 ;;
  esac
done

pinned_cores=$(taskset -c "$cores" nproc)
[ -n "$jobs" ] || jobs="$pinned_cores"
[ "$load" -ge 0 ] || load="$pinned_cores"

if [ "$build" = 1 ]; then
  for preset in $presets; do
    echo "=== build $preset ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "${ZELD_BUILD_JOBS:-6}"
  done
fi

busy_pids=()
stop_load() {
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy_pids=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM
for _ in $(seq 1 "$load"); do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  busy_pids+=("$!")
done

log_dir=$(mktemp -d "${TMPDIR:-/tmp}/repeat-tests.XXXXXX")
echo "=== repeat: $runs runs per preset of the tests labelled threads or processes," \
  "on cores $cores, $jobs at a time, $load busy loops; logs in $log_dir ==="

summary=()
failure=""
for preset in $presets; do
  count=$(ctest --test-dir "build/$preset" -N -L 'threads|processes' | sed -n 's/^Total Tests: //p')
  passed=0
  started=$(date +%s)
  for run in $(seq 1 "$runs"); do
    log="$log_dir/$preset-$run.log"
    run_started=$(date +%s)
    if taskset -c "$cores" ctest --test-dir "build/$preset" -L 'threads|processes' \
      -j "$jobs" --timeout 600 --output-on-failure --stop-on-failure >"$log" 2>&1; then
      passed=$((passed + 1))
      echo "$preset run $run of $runs: $count tests passed in $(($(date +%s) - run_started)) s"
    else
      failed=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$log" | paste -sd ' ' -)
      echo "$preset run $run of $runs FAILED after $(($(date +%s) - run_started)) s:" \
        "${failed:-see the log}; log: $log"
      sed -n '/The following tests FAILED/,$p' "$log"
      failure="$preset run $run of $runs (${failed:-see $log})"
      break
    fi
  done
  elapsed=$(($(date +%s) - started))
  echo "$preset: $passed of $runs runs passed in $elapsed s" \
    "($((elapsed / (passed > 0 ? passed : 1))) s a run)"
  summary+=("$preset $passed of $runs")
  [ -z "$failure" ] || break
done

if [ -z "$failure" ]; then
  echo "repeat: $runs of $runs runs passed ($(echo $presets | sed 's/ /, /g'))"
else
  echo "repeat: failed at $failure; $(IFS=,; echo "${summary[*]}" | sed 's/,/, /g') runs passed"
  exit 1
fi
