#!/usr/bin/env bash
# Regenerates the frozen API dump of version 2 from the library's catalog. Run it only for a
# change that is meant to alter the API; the test zeld_api_dump fails on any difference.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j 8 --target zeldctl >/dev/null
./build/default/tools/zeldctl/zeldctl dump-api > api/vendor.tavlo.hardware.zeld/2/api.txt
echo "updated api/vendor.tavlo.hardware.zeld/2/api.txt"
