#!/usr/bin/env bash
# Builds and runs every test: the format check; the default build (GCC) and a check that ctest
# lists every test the tree defines; a Release build with clang; ASan+UBSan; ThreadSanitizer for
# the threading tests (those labelled "threads"); each benchmark once (so none can rot); the
# fuzzers' kept inputs and a short run of each (scripts/fuzz.sh).
#
# Every stage runs even when one before it failed. The run ends with a line per stage (and the
# tests that failed in it) and then exactly "N passed, M failed", summed over the tests, fuzzers
# and checks; the exit status is 0 only when M is 0.
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh || exit 1
source scripts/lib/stages.sh

jobs=$(nproc)

configure_and_build() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"
}

# build_and_test <preset>: build the preset (one check), then run its tests.
build_and_test() {
  if stage_check "build $1" configure_and_build "$1"; then
    stage_ctest "test $1" --preset "$1" -j "$jobs"
  fi
}

stage_check "format" ./scripts/format.sh --check

build_and_test default
stage_check "every test is registered" ./scripts/check-tests-registered.py build/default
build_and_test clang
build_and_test asan
build_and_test tsan

stage_check "benchmarks, each once" ./scripts/bench.sh --ci
# Every fuzzer for 30 s: a few minutes in all.
stage_counted "fuzz" ./scripts/fuzz.sh 30

stage_summary
