#include "base/peer_limits.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/unique_fd.h"

namespace binder_base {
namespace {

// A number in [low, high] from the environment, else `fallback`.
long long setting(const char* name, long long fallback, long long low, long long high) {
  const char* text = ::getenv(name);
  if (text == nullptr || text[0] == '\0' || text[0] == '-') return fallback;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < static_cast<unsigned long long>(low) ||
      value > static_cast<unsigned long long>(high)) {
    return fallback;
  }
  return static_cast<long long>(value);
}

// Connections never take the descriptors the process needs for anything else.
size_t connectionsTheDescriptorLimitAllows() {
  constexpr rlim_t kKeptForOtherUses = 64;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return limit.rlim_cur > 2 * kKeptForOtherUses ? limit.rlim_cur - kKeptForOtherUses
                                                : limit.rlim_cur / 2;
}

// The calling thread's own call deadline; -1: not set.
thread_local int tCallTimeoutMs = -1;

}  // namespace

const TransportLimits& transportLimits() {
  static const TransportLimits limits = [] {
    TransportLimits l;
    constexpr long long kDay = 24LL * 3600 * 1000;
    l.handshakeTimeoutMs = static_cast<int>(
        setting("BINDER_HOST_HANDSHAKE_TIMEOUT_MS", l.handshakeTimeoutMs, 1, kDay));
    l.frameTimeoutMs =
        static_cast<int>(setting("BINDER_HOST_FRAME_TIMEOUT_MS", l.frameTimeoutMs, 1, kDay));
    l.maxConnections = static_cast<size_t>(setting(
        "BINDER_HOST_MAX_CONNECTIONS", static_cast<long long>(l.maxConnections), 1, 1 << 24));
    l.maxConnections = std::min(l.maxConnections, connectionsTheDescriptorLimitAllows());
    l.maxConnectionsPerUid =
        static_cast<size_t>(setting("BINDER_HOST_MAX_CONNECTIONS_PER_UID",
                                    static_cast<long long>(l.maxConnectionsPerUid), 1, 1 << 24));
    l.maxPendingHandshakes =
        static_cast<size_t>(setting("BINDER_HOST_MAX_PENDING_HANDSHAKES",
                                    static_cast<long long>(l.maxPendingHandshakes), 1, 1 << 24));
    l.maxBufferedBytes =
        static_cast<size_t>(setting("BINDER_HOST_MAX_BUFFERED_BYTES",
                                    static_cast<long long>(l.maxBufferedBytes), 0, 1LL << 48));
    l.callTimeoutMs =
        static_cast<int>(setting("BINDER_HOST_CALL_TIMEOUT_MS", l.callTimeoutMs, 0, kDay));
    return l;
  }();
  return limits;
}

int callTimeoutMs() {
  return tCallTimeoutMs >= 0 ? tCallTimeoutMs : transportLimits().callTimeoutMs;
}

void setThreadCallTimeoutMs(int milliseconds) {
  tCallTimeoutMs = milliseconds < 0 ? -1 : milliseconds;
}

BufferBudget& BufferBudget::instance() {
  static BufferBudget* const budget = new BufferBudget();
  return *budget;
}

bool BufferBudget::take(size_t bytes) {
  const size_t limit = transportLimits().maxBufferedBytes;
  size_t used = used_.load(std::memory_order_relaxed);
  do {
    if (bytes > limit || used > limit - bytes) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
  return true;
}

void BufferBudget::give(size_t bytes) { used_.fetch_sub(bytes, std::memory_order_relaxed); }

ConnectionCount& ConnectionCount::instance() {
  static ConnectionCount* const count = new ConnectionCount();
  return *count;
}

bool ConnectionCount::take(std::optional<uid_t> uid) {
  const TransportLimits& limits = transportLimits();
  MutexLock lock(mutex_);
  if (total_ >= limits.maxConnections) return false;
  if (uid && ofUid_[*uid] >= limits.maxConnectionsPerUid) return false;
  ++total_;
  if (uid) ++ofUid_[*uid];
  return true;
}

void ConnectionCount::add(std::optional<uid_t> uid) {
  MutexLock lock(mutex_);
  ++total_;
  if (uid) ++ofUid_[*uid];
}

void ConnectionCount::give(std::optional<uid_t> uid) {
  MutexLock lock(mutex_);
  --total_;
  if (!uid) return;
  auto it = ofUid_.find(*uid);
  if (it != ofUid_.end() && --it->second == 0) ofUid_.erase(it);
}

size_t ConnectionCount::total() const {
  MutexLock lock(mutex_);
  return total_;
}

size_t ConnectionCount::ofUid(uid_t uid) const {
  MutexLock lock(mutex_);
  auto it = ofUid_.find(uid);
  return it != ofUid_.end() ? it->second : 0;
}

ConnectionSlot ConnectionSlot::take(std::optional<uid_t> uid) {
  ConnectionSlot slot;
  if (ConnectionCount::instance().take(uid)) {
    slot.held_ = true;
    slot.uid_ = uid;
  }
  return slot;
}

ConnectionSlot::ConnectionSlot(ConnectionSlot&& other) noexcept
    : held_(std::exchange(other.held_, false)), uid_(other.uid_) {}

ConnectionSlot& ConnectionSlot::operator=(ConnectionSlot&& other) noexcept {
  if (this != &other) {
    release();
    held_ = std::exchange(other.held_, false);
    uid_ = other.uid_;
  }
  return *this;
}

ConnectionSlot::~ConnectionSlot() { release(); }

void ConnectionSlot::release() {
  if (std::exchange(held_, false)) ConnectionCount::instance().give(uid_);
}

namespace {

// The reserve descriptor, shared by every listener of the process.
struct ReserveDescriptor {
  Mutex mutex;
  UniqueFd fd GUARDED_BY(mutex);

  static ReserveDescriptor& instance() {
    static ReserveDescriptor* const reserve = new ReserveDescriptor();
    return *reserve;
  }
  void reopen() REQUIRES(mutex) {
    if (!fd) fd = UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  }
};

}  // namespace

void keepReserveDescriptor() {
  ReserveDescriptor& reserve = ReserveDescriptor::instance();
  MutexLock lock(reserve.mutex);
  reserve.reopen();
}

bool outOfDescriptors(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

bool refuseWithReserveDescriptor(int listenFd, void (*logRefusal)(pid_t, uid_t)) {
  ReserveDescriptor& reserve = ReserveDescriptor::instance();
  MutexLock lock(reserve.mutex);
  if (!reserve.fd) return false;
  reserve.fd = UniqueFd();
  UniqueFd accepted(::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC));
  if (accepted) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(accepted.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0) {
      peer.pid = ::getpid();  // not a Unix socket: the process itself, as elsewhere
      peer.uid = ::getuid();
    }
    logRefusal(peer.pid, peer.uid);
  }
  const bool refused = static_cast<bool>(accepted);
  accepted = UniqueFd();
  reserve.reopen();
  return refused;
}

}  // namespace binder_base
