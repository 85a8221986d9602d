#!/bin/sh
# run_pair.sh DAEMON CLIENT [ARGS...]: starts DAEMON in a private socket directory, runs CLIENT
# with ARGS against it and answers the client's exit status.
set -u
daemon=$1
client=$2
shift 2
BINDER_HOST_DIR=$(mktemp -d /tmp/zeld-pair-XXXXXX)
export BINDER_HOST_DIR
"$daemon" &
daemon_pid=$!
timeout 30 "$client" "$@"
status=$?
kill "$daemon_pid"
wait "$daemon_pid" 2>/dev/null
rm -rf "$BINDER_HOST_DIR"
exit "$status"
