#!/usr/bin/env bash
# Builds and runs every test: the default build, then ASan+UBSan, then ThreadSanitizer for the
# threading tests (those labelled "threads").
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
for preset in default asan tsan; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
