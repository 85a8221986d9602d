#!/usr/bin/env bash
# Builds and runs every test: the default build, then ASan+UBSan, then ThreadSanitizer for the
# threading tests (those labelled "threads"), then each benchmark once (so none can rot), then a
# short run of each fuzzer (clang, libFuzzer).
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
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for fuzzer in zeld_dispatch_fuzzer zeld_frame_fuzzer; do
  if ! output=$(./build/fuzz/fuzz/$fuzzer -max_total_time=20 2>&1); then
    echo "$output" | tail -n 80
    exit 1
  fi
  echo "$fuzzer: $(echo "$output" | tail -n 1)"
done
