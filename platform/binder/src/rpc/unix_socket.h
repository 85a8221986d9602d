// The one binding of a Unix-domain socket for an RPC server at a path of the caller's choice
// (ARpcServerHost_newUnixDomain, ARpcServerHost_bindUnixDomain). A Unix socket's file is its only
// access control, so the binding refuses every place where it would take over or expose
// something: an empty path or one too long for a socket address; a path that exists and is not a
// socket (a file, a directory, a symlink, which is never followed); a socket that something
// accepts connections on; a path it cannot look at. Only a socket file that nobody listens on any
// more (left by a server that died) is replaced.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "base/unique_fd.h"

namespace binder_rpc {

// A socket bound at `path`, not yet listening, or an empty one with `*why` set. With `mode`, the
// socket file is made with that mode from the start (no moment in which others may connect);
// that sets the process's umask while binding, so a caller passes it only before other threads
// run. Without, the umask decides, as for any file.
binder_base::UniqueFd bindUnixSocket(const std::string& path, std::optional<mode_t> mode,
                                     std::string* why);

}  // namespace binder_rpc
