#!/usr/bin/env bash
# Builds the fuzz preset, writes the seed corpus from the tables, replays the inputs kept in
# fuzz/regressions/, then runs every fuzzer for a bounded time with an RSS limit and prints how
# many inputs each ran and the coverage it reached (libFuzzer's final "cov:", the edges of the
# instrumented code, the platform and the library included). Ends with "N passed, M failed": the kept inputs replayed, and one check
# per fuzzer run; exits 0 only when nothing failed.
#
#   ./scripts/fuzz.sh [seconds-per-fuzzer]     (default 60)
#
# A failing input is left in build/fuzz/artifacts/; once fixed, keep it in
# fuzz/regressions/<fuzzer>/ so that every later run replays it.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stages.sh
seconds=${1:-60}
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

build() {
  cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$jobs"
}
if ! stage_check "build fuzz" build; then
  stage_summary fuzz
  exit 1
fi
corpus=build/fuzz/corpus
artifacts=build/fuzz/artifacts/
mkdir -p "$artifacts"
stage_check "seed corpus" ./build/fuzz/fuzz/zeld_fuzz_seeds "$corpus"

if compgen -G "fuzz/regressions/*/*" >/dev/null; then
  stage_ctest "kept inputs" --test-dir build/fuzz -R '_regressions$' --output-on-failure
else
  echo "fuzz: no inputs kept in fuzz/regressions/, so none to replay"
fi

# Fuzzers of a whole daemon make many calls per input and find their paths early; a third of
# the time keeps the whole run short.
short_fuzzers=" zeld_zeldd_fuzzer "
time_for() {
  if [[ $short_fuzzers == *" $1 "* ]]; then echo $(( (seconds + 2) / 3 )); else echo "$seconds"; fi
}

# run_fuzzer <binary>: one bounded run; prints the run count and the coverage, or the tail of a
# failure.
coverage=()
run_fuzzer() {
  local fuzzer=$1 name output time cov
  name=$(basename "$fuzzer")
  time=$(time_for "$name")
  mkdir -p "$corpus/$name"
  if ! output=$("$fuzzer" -max_total_time="$time" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$artifacts" "$corpus/$name" 2>&1); then
    echo "$output" | tail -n 80
    echo "$name failed; the input is in $artifacts"
    return 1
  fi
  cov=$(echo "$output" | grep -oE 'cov: [0-9]+' | tail -n 1)
  echo "$name: $(echo "$output" | grep -E '^Done [0-9]+ runs' | tail -n 1), ${cov:-cov: ?}"
  coverage+=("$(printf '%-34s %s' "$name" "${cov:-cov: ?}")")
}
for fuzzer in build/fuzz/fuzz/zeld_*_fuzzer; do
  name=$(basename "$fuzzer")
  stage_check "$name $(time_for "$name")s" run_fuzzer "$fuzzer"
done

# The zeldd fuzzer's calls reach the root and its 16 features: on a fixed seed from no corpus,
# counted by the fuzzer itself (a fuzzer that makes no call reaches none).
reaches_every_interface() {
  local empty output
  empty=$(mktemp -d)
  output=$(ZELDD_FUZZER_REACH=1 build/fuzz/fuzz/zeld_zeldd_fuzzer -seed=1 -runs=6000 \
      -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$artifacts" "$empty" 2>&1)
  rm -rf "$empty"
  echo "$output" | grep -A 17 '^zeldd fuzzer: called'
  echo "$output" | grep -q '^zeldd fuzzer: called 17 interfaces'
}
stage_check "zeldd fuzzer calls 17 interfaces" reaches_every_interface

echo "=== coverage ==="
printf '%s\n' "${coverage[@]}"
stage_summary fuzz
