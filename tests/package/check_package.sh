#!/usr/bin/env bash
# Installs the build in a scratch prefix, then builds a user's project against it twice: once
# through the CMake package, once through pkg-config.
set -euo pipefail
build_dir=$1
source_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null
expected="vendor.tavlo.hardware.zeld.IZeldLbsCallback 2 3823c5775d9df17fd0d66ee5cfccc8cc3bf266f1"

cmake -S "$source_dir/tests/package/consumer" -B "$scratch/cmake" -G Ninja \
  -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
cmake --build "$scratch/cmake" >/dev/null
[ "$("$scratch/cmake/consumer")" = "$expected" ]

libdir=$(ls -d "$scratch"/prefix/lib*/pkgconfig | head -n 1)
flags=$(PKG_CONFIG_PATH="$libdir" pkg-config --cflags --libs vendor.tavlo.hardware.zeld-V2-ndk)
# shellcheck disable=SC2086
c++ -std=c++17 "$source_dir/tests/package/consumer/main.cpp" $flags -o "$scratch/pkgconfig-consumer"
[ "$(LD_LIBRARY_PATH="$(dirname "$libdir")" "$scratch/pkgconfig-consumer")" = "$expected" ]
echo "package ok: $expected"
