#include "socket_dir.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace binder_transport {

using binder_base::UniqueFd;

namespace {

// ---- Removing a publisher's files when a signal ends it -----------------------------------
//
// The handler may run on any thread at any moment, so it reads a fixed table with atomics only.
// Each slot is a seqlock: `sequence` is odd while a thread rewrites the paths; the handler copies
// them and uses the copy only if the sequence was even and unchanged. A slot also names the pid
// that armed it, so that a forked child killed by a signal leaves its parent's files alone. A
// process that publishes more names at once than there are slots keeps the rest until the next
// publisher replaces them.

constexpr int kCleanupSlots = 128;
constexpr size_t kPathCapacity = sizeof(sockaddr_un::sun_path);

// The file a path must still name to be removed.
struct FileIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
};

struct CleanupSlot {
  std::atomic<uint32_t> sequence{0};
  std::atomic<bool> used{false};  // taken by a publication (armed or being written)
  std::atomic<bool> armed{false};
  std::atomic<pid_t> owner{0};
  char paths[3][kPathCapacity] = {};  // socket, temporary socket, lock: in unlink order
  FileIdentity files[3] = {};         // what each path names while it is ours
};

// Unlinks `path` only while it names `file` (async-signal-safe). Another process could put a
// file there between the check and the unlink; only a publisher of the same user could, and it
// replaces a missing socket at once.
void unlinkIfSame(const char* path, const FileIdentity& file) {
  struct stat named {};
  if (::lstat(path, &named) != 0) return;
  if (named.st_dev == file.dev && named.st_ino == file.ino) ::unlink(path);
}

FileIdentity identityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return {};
  return FileIdentity{st.st_dev, st.st_ino};
}

CleanupSlot gCleanupSlots[kCleanupSlots];
static_assert(std::atomic<uint32_t>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the signal handler reads these");

void removeFilesAndDie(int signal) {
  const pid_t self = ::getpid();
  for (CleanupSlot& slot : gCleanupSlots) {
    const uint32_t before = slot.sequence.load(std::memory_order_acquire);
    if ((before & 1) != 0 || !slot.armed.load(std::memory_order_acquire)) continue;
    if (slot.owner.load(std::memory_order_relaxed) != self) continue;
    char paths[3][kPathCapacity];
    FileIdentity files[3];
    std::memcpy(paths, slot.paths, sizeof paths);
    std::memcpy(files, slot.files, sizeof files);
    if (slot.sequence.load(std::memory_order_acquire) != before) continue;
    for (int i = 0; i < 3; ++i) {
      paths[i][kPathCapacity - 1] = '\0';
      if (paths[i][0] != '\0') unlinkIfSame(paths[i], files[i]);
    }
  }
  // Die of the signal, as the default action would have (in a handler, nothing is left to do
  // should these fail).
  static_cast<void>(::signal(signal, SIG_DFL));
  static_cast<void>(::raise(signal));
}

// Installs the handler for the signals whose action is still the default; once per process.
void installCleanupHandlers() {
  static const bool installed = [] {
    for (int signal : {SIGTERM, SIGINT}) {
      struct sigaction current {};
      if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = removeFilesAndDie;
      sigemptyset(&action.sa_mask);
      // A signal whose handler cannot be set only leaves its files behind when it comes.
      static_cast<void>(::sigaction(signal, &action, nullptr));
    }
    return true;
  }();
  (void)installed;
}

void writeSlotPaths(CleanupSlot& slot, const std::string& socket, const std::string& temporary,
                    const std::string& lock, FileIdentity socketFile, FileIdentity lockFile) {
  slot.sequence.fetch_add(1, std::memory_order_acq_rel);  // odd: being written
  const std::string* sources[3] = {&socket, &temporary, &lock};
  for (int i = 0; i < 3; ++i) {
    std::memset(slot.paths[i], 0, kPathCapacity);
    std::memcpy(slot.paths[i], sources[i]->c_str(),
                std::min(sources[i]->size(), kPathCapacity - 1));
  }
  // The socket keeps its inode when it is renamed to its published name.
  slot.files[0] = socketFile;
  slot.files[1] = socketFile;
  slot.files[2] = lockFile;
  slot.sequence.fetch_add(1, std::memory_order_acq_rel);
}

// A slot recording the files, or -1 when all are taken.
int armCleanup(const std::string& socket, const std::string& temporary, const std::string& lock,
               FileIdentity socketFile, FileIdentity lockFile) {
  installCleanupHandlers();
  for (int i = 0; i < kCleanupSlots; ++i) {
    CleanupSlot& slot = gCleanupSlots[i];
    bool expected = false;
    if (!slot.used.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) continue;
    slot.owner.store(::getpid(), std::memory_order_relaxed);
    writeSlotPaths(slot, socket, temporary, lock, socketFile, lockFile);
    slot.armed.store(true, std::memory_order_release);
    return i;
  }
  return -1;
}

void disarmCleanup(int index) {
  if (index < 0) return;
  CleanupSlot& slot = gCleanupSlots[index];
  slot.armed.store(false, std::memory_order_release);
  slot.used.store(false, std::memory_order_release);
}

[[nodiscard]] bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

[[nodiscard]] std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

[[nodiscard]] bool fillAddress(const std::string& path, sockaddr_un* address) {
  if (!fitsSocketAddress(path)) return false;
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

[[nodiscard]] bool setNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits for a connect() interrupted by a signal to finish; true when it succeeded.
[[nodiscard]] bool finishInterruptedConnect(int fd) {
  pollfd p{fd, POLLOUT, 0};
  for (;;) {
    const int n = ::poll(&p, 1, -1);
    if (n > 0) break;
    if (n < 0 && errno != EINTR) return false;
  }
  int error = 0;
  socklen_t length = sizeof error;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

[[nodiscard]] bool sameFile(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  if (::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Takes the instance's lock file. The file is created if needed; after locking, the path must
// still name the locked file (a previous owner may have unlinked it in between), else retry.
[[nodiscard]] UniqueFd lockInstance(const std::string& lockPath, Publication::Error* error) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    UniqueFd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
      *error = Publication::Error::kSystem;
      return {};
    }
    int rc = 0;
    do {
      rc = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      *error = errno == EWOULDBLOCK ? Publication::Error::kAlreadyPublished
                                    : Publication::Error::kSystem;
      return {};
    }
    if (!sameFile(fd.get(), lockPath)) continue;
    // Who holds the name, for the diagnostics of a publisher that is refused it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd.get(), 0) == 0) {
      [[maybe_unused]] const ssize_t written = ::pwrite(fd.get(), pid.data(), pid.size(), 0);
    }
    return fd;
  }
  *error = Publication::Error::kSystem;
  return {};
}

// A socket listening at `path` (which must not exist).
[[nodiscard]] UniqueFd listenAt(const std::string& path) {
  sockaddr_un address{};
  if (!fillAddress(path, &address)) return {};
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) return {};
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return {};
  }
  if (::listen(fd.get(), SOMAXCONN) != 0) {
    static_cast<void>(::unlink(path.c_str()));  // a cleanup: the failure to report is listen's
    return {};
  }
  return fd;
}

}  // namespace

std::string socketDirectoryFromEnvironment() {
  if (const char* dir = ::getenv("BINDER_HOST_DIR"); dir != nullptr && dir[0] != '\0') {
    return isAbsolute(dir) ? withoutTrailingSlashes(dir) : std::string();
  }
  if (const char* runtime = ::getenv("XDG_RUNTIME_DIR"); isAbsolute(runtime)) {
    return withoutTrailingSlashes(runtime) + "/binder-host";
  }
  return "/tmp/binder-host-" + std::to_string(::geteuid());
}

DirectoryState prepareSocketDirectory(const std::string& given, bool create) {
  if (!isAbsolute(given.c_str())) return DirectoryState::kUnsafe;
  // A trailing slash, "." or ".." would make the kernel resolve a symlink in the last component
  // despite O_NOFOLLOW.
  const std::string path = withoutTrailingSlashes(given);
  const std::string last = path.substr(path.rfind('/') + 1);
  if (last.empty() || last == "." || last == "..") return DirectoryState::kUnsafe;
  if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return errno == ENOENT ? DirectoryState::kMissing : DirectoryState::kUnsafe;
  }
  // O_NOFOLLOW: a symlink in place of the directory (say, planted in /tmp by another user) is
  // refused rather than followed.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return errno == ENOENT ? DirectoryState::kMissing : DirectoryState::kUnsafe;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return DirectoryState::kUnsafe;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    return DirectoryState::kUnsafe;
  }
  return DirectoryState::kUsable;
}

std::string socketDirectoryProblem(const std::string& given) {
  const std::string named = "socket directory " + given;
  if (!isAbsolute(given.c_str())) return named + " is not an absolute path";
  const std::string path = withoutTrailingSlashes(given);
  const std::string last = path.substr(path.rfind('/') + 1);
  if (last.empty() || last == "." || last == "..") return named + " ends in \".\" or \"..\"";
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    return errno == ENOENT ? named + " does not exist"
                           : named + " cannot be examined: " + std::strerror(errno);
  }
  if (S_ISLNK(st.st_mode)) return named + " is a symlink";
  if (!S_ISDIR(st.st_mode)) return named + " is not a directory";
  if (st.st_uid != ::geteuid()) {
    return named + " belongs to uid " + std::to_string(st.st_uid) + ", not to this user (uid " +
           std::to_string(::geteuid()) + ")";
  }
  if ((st.st_mode & 077) != 0) return named + " is open to group or others (chmod 700 it)";
  return prepareSocketDirectory(given, /*create=*/false) == DirectoryState::kUsable
             ? std::string()
             : named + " is unsafe";
}

std::optional<std::string> encodeInstanceName(std::string_view instance) {
  if (instance.empty()) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(instance.size());
  for (size_t i = 0; i < instance.size(); ++i) {
    const auto c = static_cast<unsigned char>(instance[i]);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || (c == '.' && i > 0);
    if (plain) {
      encoded.push_back(static_cast<char>(c));
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 0xf]);
    }
  }
  return encoded;
}

std::optional<std::string> decodeInstanceName(std::string_view encoded) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string instance;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      instance.push_back(encoded[i]);
      continue;
    }
    const int high = i + 2 < encoded.size() ? digit(encoded[i + 1]) : -1;
    const int low = high >= 0 ? digit(encoded[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    instance.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  // One-to-one: only the name's own encoding stands for it.
  if (encodeInstanceName(instance) != std::optional<std::string>(encoded)) return std::nullopt;
  return instance;
}

bool fitsSocketAddress(const std::string& path) {
  return !path.empty() && path.size() < sizeof(sockaddr_un::sun_path);
}

std::string socketPathFor(const std::string& dir, const std::string& encoded) {
  return dir + "/" + encoded + ".sock";
}

std::string lockPathFor(const std::string& dir, const std::string& encoded) {
  return dir + "/" + encoded + ".lock";
}

UniqueFd connectToSocket(const std::string& path) {
  sockaddr_un address{};
  if (!fillAddress(path, &address)) return {};
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return {};
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINTR || !finishInterruptedConnect(fd.get())) return {};
  }
  if (!setNonBlocking(fd.get())) return {};
  return fd;
}

std::optional<Publication> Publication::create(const std::string& dir, std::string_view instance,
                                               Error* error, bool visible) {
  *error = Error::kNone;
  const std::optional<std::string> encoded = encodeInstanceName(instance);
  if (!encoded) {
    *error = Error::kBadName;
    return std::nullopt;
  }
  // Paths are recorded in the object only once they are ours: its destructor unlinks them.
  Publication publication;
  const std::string socketPath = socketPathFor(dir, *encoded);
  const std::string temporaryPath =
      dir + "/" + *encoded + "." + std::to_string(::getpid()) + ".tmp";
  if (!fitsSocketAddress(socketPath) || !fitsSocketAddress(temporaryPath)) {
    *error = Error::kBadName;
    return std::nullopt;
  }
  if (prepareSocketDirectory(dir, /*create=*/true) != DirectoryState::kUsable) {
    *error = Error::kUnsafeDirectory;
    return std::nullopt;
  }
  const std::string lockPath = lockPathFor(dir, *encoded);
  publication.lockFd_ = lockInstance(lockPath, error);
  if (!publication.lockFd_) return std::nullopt;
  publication.lockPath_ = lockPath;

  // Listen under a private name, then rename over whatever a crashed publisher left: a client
  // either finds no socket, the stale one (connection refused) or the new one, already
  // listening.
  static_cast<void>(::unlink(temporaryPath.c_str()));  // usually there is none
  publication.listenFd_ = listenAt(temporaryPath);
  if (!publication.listenFd_) {
    *error = Error::kSystem;
    return std::nullopt;  // the destructor unlinks the lock file
  }
  publication.temporaryPath_ = temporaryPath;
  publication.pendingPath_ = socketPath;
  const FileIdentity socketFile = identityOf(temporaryPath);
  FileIdentity lockFile;
  if (struct stat held{}; ::fstat(publication.lockFd_.get(), &held) == 0) {
    lockFile = FileIdentity{held.st_dev, held.st_ino};
  }
  publication.socketDev_ = socketFile.dev;
  publication.socketIno_ = socketFile.ino;
  publication.lockDev_ = lockFile.dev;
  publication.lockIno_ = lockFile.ino;
  publication.cleanupSlot_ = armCleanup(socketPath, temporaryPath, lockPath, socketFile, lockFile);
  if (visible && !publication.makeVisible()) {
    *error = Error::kSystem;
    return std::nullopt;
  }
  return publication;
}

bool Publication::makeVisible() {
  if (pendingPath_.empty()) return !socketPath_.empty();
  if (::rename(temporaryPath_.c_str(), pendingPath_.c_str()) != 0) return false;
  socketPath_ = std::move(pendingPath_);
  pendingPath_.clear();
  temporaryPath_.clear();
  return true;
}

Publication& Publication::operator=(Publication&& other) noexcept {
  if (this == &other) return *this;
  remove();
  lockFd_ = std::move(other.lockFd_);
  listenFd_ = std::move(other.listenFd_);
  socketPath_ = std::move(other.socketPath_);
  temporaryPath_ = std::move(other.temporaryPath_);
  pendingPath_ = std::move(other.pendingPath_);
  lockPath_ = std::move(other.lockPath_);
  cleanupSlot_ = std::exchange(other.cleanupSlot_, -1);
  socketDev_ = other.socketDev_;
  socketIno_ = other.socketIno_;
  lockDev_ = other.lockDev_;
  lockIno_ = other.lockIno_;
  other.socketPath_.clear();
  other.temporaryPath_.clear();
  other.pendingPath_.clear();
  other.lockPath_.clear();
  return *this;
}

void Publication::unlinkFiles() {
  disarmCleanup(std::exchange(cleanupSlot_, -1));
  // Unlink while still holding the lock, and only what is still ours: files removed by someone
  // else and made anew by another publisher stay.
  const FileIdentity socketFile{socketDev_, socketIno_};
  if (!socketPath_.empty()) unlinkIfSame(socketPath_.c_str(), socketFile);
  if (!temporaryPath_.empty()) unlinkIfSame(temporaryPath_.c_str(), socketFile);
  if (!lockPath_.empty() && lockFd_) {
    unlinkIfSame(lockPath_.c_str(), FileIdentity{lockDev_, lockIno_});
  }
  socketPath_.clear();
  temporaryPath_.clear();
  pendingPath_.clear();
  lockPath_.clear();
}

pid_t publisherOf(const std::string& dir, const std::string& encoded) {
  UniqueFd fd(::open(lockPathFor(dir, encoded).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd) return -1;
  char text[16] = {};
  const ssize_t size = ::read(fd.get(), text, sizeof text - 1);
  if (size <= 0) return -1;
  const long pid = std::strtol(text, nullptr, 10);
  return pid > 0 ? static_cast<pid_t>(pid) : -1;
}

void Publication::remove() {
  unlinkFiles();
  listenFd_.reset();
  lockFd_.reset();
}

std::optional<PeerCredentials> peerCredentials(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
      length != sizeof credentials) {
    return std::nullopt;
  }
  return PeerCredentials{credentials.pid, credentials.uid};
}

}  // namespace binder_transport
