// Diagnostics of the host stand-in: one line on stderr for each refused publish, dropped
// connection and failed lookup, when BINDER_HOST_LOG is set to a non-empty value other than
// "0". Off by default; a device has no such switch (its services log to logcat).
//
// Each line reads "binder-host[<pid>]: <what happened>", naming the socket directory, the
// instance or the peer's pid, so that a developer sees why a daemon and a client did not meet.
#pragma once

#include <sys/types.h>

namespace binder_host {

// Whether the switch is on (read on every call, so that tests may flip it).
[[nodiscard]] bool hostLogEnabled();

// Writes one line (printf format, no trailing newline) when the switch is on.
void hostLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// For the transport: a connection to `peerPid` (running as `peerUid`) was closed for `reason`
// ("a malformed frame", "a write stalled", ...).
void logConnectionDropped(pid_t peerPid, uid_t peerUid, const char* reason);

}  // namespace binder_host
