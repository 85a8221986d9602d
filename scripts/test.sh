#!/usr/bin/env bash
# Builds and runs every test: the default build, then ASan+UBSan, then ThreadSanitizer for the
# threading tests (those labelled "threads"), then each benchmark once (so none can rot), then a
# short run of each fuzzer (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

echo "=== format ==="
./scripts/format.sh --check

jobs=$(nproc)
for preset in default asan tsan; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "=== benchmarks (each once, minimal repetitions) ==="
./scripts/bench.sh --ci

echo "=== fuzz ==="
# Every fuzzer for 30 s: a couple of minutes in all.
./scripts/fuzz.sh 30
