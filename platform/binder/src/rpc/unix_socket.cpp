/*
 * Turns a path into a bound, not yet listening stream socket. The path is checked and copied into
 * an address, whatever occupies it is examined by lstat and a trial connect, and only then is a
 * new socket created and bound. Each refusal fills `*why` and returns an empty descriptor.
 */
#include "rpc/unix_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace binder_rpc {

using binder_base::UniqueFd;

namespace {

std::string errnoText(int error) { return std::strerror(error); }

// True when something accepts connections on the Unix socket at `address`.
[[nodiscard]] bool someoneListens(const sockaddr_un& address) {
  const UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!probe) return false;
  int result;
  do {
    result = ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Refuses what must not be replaced at `path`; removes a stale socket file.
[[nodiscard]] bool clearPlace(const std::string& path, const sockaddr_un& address,
                              std::string* why) {
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) != 0) {
    // Nothing at the path is the ordinary case: bind creates the file itself.
    if (errno == ENOENT) return true;
    *why = path + ": " + errnoText(errno);
    return false;
  }
  if (!S_ISSOCK(existing.st_mode)) {
    *why = path + " exists and is not a socket; not replacing it";
    return false;
  }
  if (someoneListens(address)) {
    *why = path + " is in use: something accepts connections on it";
    return false;
  }
  // bind fails on an existing file, even a dead socket's. ENOENT here means it vanished meanwhile,
  // which serves as well.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    *why = "cannot remove the stale socket " + path + ": " + errnoText(errno);
    return false;
  }
  return true;
}

}  // namespace

UniqueFd bindUnixSocket(const std::string& path, std::optional<mode_t> mode, std::string* why) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty()) {
    *why = "no path for the Unix socket";
    return UniqueFd();
  }
  // `>=` leaves room for the terminating NUL: with a 108-byte sun_path, 107 characters fit.
  if (path.size() >= sizeof(address.sun_path)) {
    *why = path + ": too long for a Unix socket address";
    return UniqueFd();
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (!clearPlace(path, address, why)) return UniqueFd();
  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket) {
    *why = "socket: " + errnoText(errno);
    return UniqueFd();
  }
  // bind creates the file with 0777 less the umask, so mode 0660 needs umask 0117.
  const mode_t previous = mode ? ::umask(~*mode & 0777) : 0;
  const int bound =
      ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  // Saved before later calls can overwrite errno.
  const int bindErrno = errno;
  if (mode) ::umask(previous);
  if (bound != 0) {
    *why = "cannot bind " + path + ": " + errnoText(bindErrno);
    return UniqueFd();
  }
  return socket;
}

}  // namespace binder_rpc
