#!/usr/bin/env bash
# Installs what the build needs beyond a fresh machine image; does nothing when all of it is there.
set -euo pipefail

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v clang++ >/dev/null || need+=(clang)
[ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -e /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
command -v pkg-config >/dev/null || need+=(pkg-config)
command -v clang-format >/dev/null || need+=(clang-format)
# scripts/generate.py and the checks written in Python (standard library only).
command -v python3 >/dev/null || need+=(python3)
[ -e /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
command -v valgrind >/dev/null || need+=(valgrind)
# The tools' JSON and command-line parsing.
[ -e /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
[ -e /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)

if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${need[@]}"
fi
