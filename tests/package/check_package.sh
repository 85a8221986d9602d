#!/usr/bin/env bash
# The library as its users meet it. Builds and installs the libraries from source with a
# multiarch library directory (lib/x86_64-linux-gnu, the Debian layout for a /usr prefix) into
# a scratch prefix, then builds a user's project against the install twice, once through the
# CMake package and once through pkg-config: a local identity check, and a device-style daemon
# and client that talk across processes. Last, configures a project that adds ours as a
# subdirectory.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
daemon_pid=
cleanup() {
  if [ -n "$daemon_pid" ]; then kill "$daemon_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

libdir=lib/x86_64-linux-gnu
prefix=$scratch/prefix
cmake -S "$source_dir" -B "$scratch/zeld" -G Ninja -DCMAKE_BUILD_TYPE= \
  -DCMAKE_INSTALL_LIBDIR=$libdir -DZELD_BUILD_TESTS=OFF -DZELD_BUILD_BENCHMARKS=OFF \
  -DZELD_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$scratch/zeld" -j 2 --target vendor.tavlo.hardware.zeld-V2-ndk zeldctl zeldd >/dev/null
cmake --install "$scratch/zeld" --prefix "$prefix" >/dev/null
[ -e "$prefix/$libdir/libvendor.tavlo.hardware.zeld-V2-ndk.so" ]
# The RPC binder C API is a library of its own, as on a device; the tools need it.
[ -e "$prefix/$libdir/libbinder_rpc_unstable.so" ]
# The tools are installed beside the library and find it from there.
"$prefix/bin/zeldctl" list IZeldLbs >/dev/null
[ -x "$prefix/bin/zeldd" ]

# Runs the device-style daemon and client from directory $1 in a private socket directory.
run_device_pair() {
  export BINDER_HOST_DIR=$scratch/binder-$2
  "$1/device_daemon" &
  daemon_pid=$!
  local answer
  answer=$("$1/device_client")
  kill "$daemon_pid"
  wait "$daemon_pid" 2>/dev/null || true
  daemon_pid=
  [ "$answer" = "BpZeldLbs 42 7" ] || { echo "device client said: $answer"; return 1; }
}

identity="vendor.tavlo.hardware.zeld.IZeldLbsCallback 2 3823c5775d9df17fd0d66ee5cfccc8cc3bf266f1"

cmake -S "$source_dir/tests/package/consumer" -B "$scratch/cmake" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/cmake" -j 2 >/dev/null
[ "$("$scratch/cmake/consumer")" = "$identity" ]
run_device_pair "$scratch/cmake" cmake

pc_flags=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" \
  pkg-config --cflags --libs vendor.tavlo.hardware.zeld-V2-ndk)
mkdir "$scratch/pkgconfig"
for program in consumer device_daemon device_client; do
  # shellcheck disable=SC2086
  c++ -std=c++17 "$source_dir/tests/package/consumer/$program.cpp" $pc_flags \
    -Wl,-rpath,"$prefix/$libdir" -o "$scratch/pkgconfig/$program"
done
[ "$("$scratch/pkgconfig/consumer")" = "$identity" ]
run_device_pair "$scratch/pkgconfig" pkgconfig

cmake -S "$source_dir/tests/package/superproject" -B "$scratch/superproject" -G Ninja \
  -DZELD_SOURCE_DIR="$source_dir" >/dev/null
echo "package ok: $identity; device daemon and client through CMake and pkg-config"
