#!/usr/bin/env bash
# Builds the fuzz preset, writes the seed corpus from the tables, replays the inputs kept in
# fuzz/regressions/, then runs every fuzzer for a bounded time with an RSS limit and prints how
# many inputs each ran.
#
#   ./scripts/fuzz.sh [seconds-per-fuzzer]     (default 60)
#
# A failing input is left in build/fuzz/artifacts/; once fixed, keep it in
# fuzz/regressions/<fuzzer>/ so that every later run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
corpus=build/fuzz/corpus
artifacts=build/fuzz/artifacts/
mkdir -p "$artifacts"
./build/fuzz/fuzz/zeld_fuzz_seeds "$corpus"
ctest --test-dir build/fuzz -R '_regressions$' --output-on-failure

for fuzzer in build/fuzz/fuzz/zeld_*_fuzzer; do
  name=$(basename "$fuzzer")
  mkdir -p "$corpus/$name"
  if ! output=$("$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$artifacts" "$corpus/$name" 2>&1); then
    echo "$output" | tail -n 80
    echo "$name failed; the input is in $artifacts"
    exit 1
  fi
  echo "$name: $(echo "$output" | grep -E '^Done [0-9]+ runs' | tail -n 1)"
done
