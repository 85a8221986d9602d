#!/usr/bin/env bash
# Configures, builds and tests the project in every build type a user picks, with GCC and with
# clang, warnings as errors, each in build/matrix/<compiler>-<type>. The test command runs two of
# these (the default preset with GCC, Release with clang); this runs all eight.
#
#   ./scripts/build-matrix.sh [--build-only] [--jobs N] [<compiler>-<type> ...]
#
# e.g. ./scripts/build-matrix.sh gcc-MinSizeRel clang-Debug. Ends with "N passed, M failed".
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh || exit 1
source scripts/lib/stages.sh

build_only=0
jobs=$(nproc)
configs=()
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) build_only=1 ;;
    --jobs) jobs=$2; shift ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) configs+=("$1") ;;
  esac
  shift
done
if [ ${#configs[@]} -eq 0 ]; then
  for compiler in gcc clang; do
    for type in Debug Release RelWithDebInfo MinSizeRel; do
      configs+=("$compiler-$type")
    done
  done
fi

# build <compiler> <type> <dir>
build() {
  local cc=gcc cxx=g++
  [ "$1" = clang ] && cc=clang cxx=clang++
  cmake -S . -B "$3" -G Ninja -DCMAKE_BUILD_TYPE="$2" -DCMAKE_C_COMPILER=$cc \
    -DCMAKE_CXX_COMPILER=$cxx -DZELD_WERROR=ON >/dev/null && cmake --build "$3" -j "$jobs"
}

for config in "${configs[@]}"; do
  compiler=${config%%-*}
  type=${config#*-}
  case $compiler in gcc|clang) ;; *) echo "build-matrix: unknown compiler in $config" >&2; exit 2 ;; esac
  dir=build/matrix/$config
  if stage_check "build $config" build "$compiler" "$type" "$dir" && [ $build_only -eq 0 ]; then
    stage_ctest "test $config" --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
  fi
done

stage_summary build-matrix
