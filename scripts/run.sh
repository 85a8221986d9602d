#!/usr/bin/env bash
# Main job: set up, build the library and the tools (zeldd, zeldctl, zeld_demo; no tests), and
# run the demo: zeldd in its own process with a temporary socket directory, a client walking
# through fused geofences and asking every daemon interface for its version and hash; then print
# the commands to try next. Arguments go to zeld_demo (--verbose shows zeldd's call log).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

mkdir -p build
log=build/demo-build.log
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

# Ninja's "[n/m]" lines shown as one updating line; everything goes to the log.
progress() {
  local line shown=""
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ -t 1 && "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      printf '\rrun: building [%s/%s]' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
      shown=1
    fi
  done
  [ -z "$shown" ] || printf '\n'
}

echo "run: configuring build/demo (the library and the tools; the tests are ./scripts/test.sh)"
: >"$log"
if ! cmake --preset demo >>"$log" 2>&1; then
  tail -n 40 "$log"
  echo "run: configuring failed; the whole output is in $log" >&2
  exit 1
fi
if ! cmake --build --preset demo -j "$jobs" 2>&1 | progress; then
  grep -E -A 12 'error|FAILED' "$log" | head -n 60 || tail -n 40 "$log"
  echo "run: the build failed; the whole output is in $log" >&2
  exit 1
fi
echo "run: built; starting the demo"
status=0
./build/demo/tools/demo/zeld_demo "$@" || status=$?
bin=./build/demo/tools
cat <<EOF

run: next, try the daemon and the client tool yourself (zeldd in one terminal, the rest in
another; both use the same socket directory, /tmp/binder-host-$(id -u) unless BINDER_HOST_DIR
or XDG_RUNTIME_DIR says otherwise):
  $bin/zeldd/zeldd --verbose                      # the sample daemon, one log line per call
  $bin/zeldctl/zeldctl services                   # what is published, and by whom
  $bin/zeldctl/zeldctl info                       # every interface's version and hash
  $bin/zeldctl/zeldctl monitor --timeout 30 &     # print every callback zeldd makes
  $bin/zeldctl/zeldctl call IZeldGeofenceInterface.addGeofences \\
      '[{"value1": 1, "point": {"value1": 48.8584, "value2": 2.2945}, "value3": 200}]'
  $bin/zeldctl/zeldctl dump                       # zeldd's fences, sessions and callbacks
A client and a daemon of your own: README.md, "Quickstart".
EOF
exit "$status"
