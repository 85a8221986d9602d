#!/usr/bin/env bash
# Main job: set up, build everything and run the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec ./build/default/examples/local_transaction
