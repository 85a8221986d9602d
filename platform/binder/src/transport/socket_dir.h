// Where published services live on the host, and how a name becomes a socket there.
//
// Layout of the socket directory
// ==============================
//   <dir>/<encoded instance>.sock   listening Unix-domain stream socket of a published service
//   <dir>/<encoded instance>.lock   held with flock(LOCK_EX) by the publisher for its lifetime;
//                                   holds the publisher's pid in decimal, for diagnostics
//   <dir>/<encoded instance>.<pid>.tmp   a listening socket not visible yet, renamed to .sock
//                                   once its process serves (a lookup of a daemon that has not
//                                   started its pool finds nothing at once instead of waiting)
//
// <dir> is $BINDER_HOST_DIR when set (must be absolute), else $XDG_RUNTIME_DIR/binder-host when
// XDG_RUNTIME_DIR is set and absolute, else /tmp/binder-host-<uid>.
//
// Guarantees
// ==========
//   - The directory is used only when it is a real directory (not a symlink), owned by this
//     process's effective uid, with no group or other permission bits. A missing directory is
//     created with mode 0700 by a publisher; a client never creates it.
//   - The encoded name is a single path component of [A-Za-z0-9._-] and %XX escapes, never
//     starting with '.', so no instance name can leave the directory or collide with another's
//     files; encoding is one-to-one.
//   - Publishing is exclusive: while a process holds the lock of a name, another process cannot
//     publish that name. A socket left behind by a crashed publisher does not block: its lock
//     died with it and the new publisher replaces the socket atomically (rename).
//   - A socket path that does not fit in sockaddr_un (107 bytes plus the terminator) is refused.
//   - A publisher killed by SIGTERM or SIGINT while those signals have their default action
//     removes its files before it dies (the handler re-raises the signal); a normal exit removes
//     them through atexit. Only SIGKILL and crashes leave files behind, and those are replaced
//     by the next publisher. A file is removed only while the path still names the file the
//     publisher made (same device and inode): one that another publisher put there after ours
//     was removed stays.

#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/unique_fd.h"

namespace binder_transport {

// The directory chosen from the environment; no file system access. Empty when
// BINDER_HOST_DIR is set but not absolute (refused: two processes in different working
// directories would not meet).
[[nodiscard]] std::string socketDirectoryFromEnvironment();

enum class DirectoryState {
  kUsable,   // exists and is safe
  kMissing,  // does not exist (and was not to be created)
  kUnsafe,   // exists but is a symlink, not a directory, another user's, or group/other accessible
};

// Checks `path` (creating it with mode 0700 first when `create` and it is missing; only the last
// component is created).
DirectoryState prepareSocketDirectory(const std::string& path, bool create);

// Why `path` is not a usable socket directory, for diagnostics: "socket directory /x is open to
// group or others (chmod 700 it)"; empty when it is usable.
[[nodiscard]] std::string socketDirectoryProblem(const std::string& path);

// The file-name form of an instance name; nullopt for an empty name.
[[nodiscard]] std::optional<std::string> encodeInstanceName(std::string_view instance);

// The instance name an encoded file name stands for; nullopt when `encoded` is no encoding.
[[nodiscard]] std::optional<std::string> decodeInstanceName(std::string_view encoded);

// True when `path` fits in sockaddr_un::sun_path with its terminator.
[[nodiscard]] bool fitsSocketAddress(const std::string& path);

// Paths of an instance's files in `dir` (no checks).
[[nodiscard]] std::string socketPathFor(const std::string& dir, const std::string& encoded);
[[nodiscard]] std::string lockPathFor(const std::string& dir, const std::string& encoded);

// Connects to the listening socket at `path`. Returns an invalid fd when nobody listens there
// (missing file, stale socket) or on any error. The fd is close-on-exec and non-blocking.
[[nodiscard]] binder_base::UniqueFd connectToSocket(const std::string& path);

// A published instance's files: the held lock and the listening socket. Destruction (or
// remove()) unlinks the socket and the lock file and releases the lock.
class Publication {
 public:
  enum class Error { kNone, kBadName, kUnsafeDirectory, kAlreadyPublished, kSystem };

  // Takes the name's lock and listens on its socket; the socket is visible to lookups at once
  // when `visible`, else after makeVisible(). On failure *error says why and nothing is left
  // behind.
  [[nodiscard]] static std::optional<Publication> create(const std::string& dir,
                                                         std::string_view instance, Error* error,
                                                         bool visible = true);

  // Moves the listening socket to its published name (once); false when that failed.
  [[nodiscard]] bool makeVisible();

  Publication(Publication&& other) noexcept { *this = std::move(other); }
  Publication& operator=(Publication&&) noexcept;
  Publication(const Publication&) = delete;
  Publication& operator=(const Publication&) = delete;
  ~Publication() { remove(); }

  // The listening socket (non-blocking, close-on-exec); owned by this object.
  int listenFd() const { return listenFd_.get(); }
  const std::string& socketPath() const { return socketPath_; }

  // Unlinks the files (once) and closes both descriptors.
  void remove();
  // Unlinks the files only: for an exit handler, while other threads may still use the socket.
  void unlinkFiles();

 private:
  Publication() = default;
  binder_base::UniqueFd lockFd_;
  binder_base::UniqueFd listenFd_;
  std::string socketPath_;     // the published name, once visible
  std::string temporaryPath_;  // the socket's name until it is visible
  std::string pendingPath_;    // what socketPath_ becomes on makeVisible()
  std::string lockPath_;
  int cleanupSlot_ = -1;  // the signal handler's record of these files, or -1
  // The files the paths must still name to be removed (the socket keeps its inode when renamed).
  dev_t socketDev_ = 0;
  ino_t socketIno_ = 0;
  dev_t lockDev_ = 0;
  ino_t lockIno_ = 0;
};

// The pid written in the lock file of a published name, or -1 when unknown.
pid_t publisherOf(const std::string& dir, const std::string& encoded);

// Peer credentials of a connected Unix socket, as the kernel recorded them at connect/listen.
struct PeerCredentials {
  pid_t pid = -1;
  uid_t uid = static_cast<uid_t>(-1);
};
[[nodiscard]] std::optional<PeerCredentials> peerCredentials(int fd);

}  // namespace binder_transport
