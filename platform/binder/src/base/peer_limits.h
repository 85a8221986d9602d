// What one peer may take of this process: the limits that keep a client that freezes, floods or
// lies from costing the other clients anything. Each is a BINDER_HOST_* environment variable
// read once (a value that is not a number within its bounds is ignored), with a default that a
// well-behaved client never meets. Each refusal is logged under BINDER_HOST_LOG with the peer's
// pid and uid. Both transports are bound by them: the host transport (transport/) by all, the
// RPC binder (rpc/) by the timeouts, the connection caps of its servers and the shared budget.
// Both count their connections together (ConnectionCount), and both listeners accept through
// the same reserve descriptor when the process runs out (refuseWithReserveDescriptor).
//
//   BINDER_HOST_HANDSHAKE_TIMEOUT_MS   a connection accepted here that has not finished its
//                                      handshake in this time is closed (default 5000)
//   BINDER_HOST_FRAME_TIMEOUT_MS       a frame that has started to arrive and is not whole in
//                                      this time closes its connection (default 10000)
//   BINDER_HOST_MAX_CONNECTIONS        connections in all, never more than the descriptor limit
//                                      allows (default 1024)
//   BINDER_HOST_MAX_CONNECTIONS_PER_UID  connections of one uid (default 512)
//   BINDER_HOST_MAX_PENDING_HANDSHAKES accepted connections still in their handshake; beyond it
//                                      the oldest of them is closed, so silent sockets never keep
//                                      a new client out (default 64)
//   BINDER_HOST_MAX_BUFFERED_BYTES     bytes of partial frames and queued incoming work held for
//                                      all connections together, beyond kFreeBufferedBytes each;
//                                      the connection that would go beyond is closed
//                                      (default 268435456)
//   BINDER_HOST_CALL_TIMEOUT_MS        a two-way call gives up after this long with
//                                      STATUS_TIMED_OUT (default 0: waits without bound, as on a
//                                      device, where a frozen server holds its caller)
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "thread_annotations.h"

namespace binder_base {

struct TransportLimits {
  int handshakeTimeoutMs = 5000;
  int frameTimeoutMs = 10000;
  size_t maxConnections = 1024;
  size_t maxConnectionsPerUid = 512;
  size_t maxPendingHandshakes = 64;
  size_t maxBufferedBytes = size_t{256} * 1024 * 1024;
  int callTimeoutMs = 0;
};

// The limits from the environment (read once).
[[nodiscard]] const TransportLimits& transportLimits();

// The deadline of the calling thread's two-way calls in milliseconds (0: none), on both
// transports: its own (ABinderHost_setThreadCallTimeout) if set, else BINDER_HOST_CALL_TIMEOUT_MS.
[[nodiscard]] int callTimeoutMs();
// Sets the calling thread's own deadline; -1 goes back to the process's setting.
void setThreadCallTimeoutMs(int milliseconds);

// What each connection may hold of partial frames and queued work without drawing on the shared
// budget: a well-behaved call is never refused for what others hold.
constexpr size_t kFreeBufferedBytes = 256 * 1024;

// The shared budget of BINDER_HOST_MAX_BUFFERED_BYTES: bytes drawn by all connections.
class BufferBudget {
 public:
  static BufferBudget& instance();
  // Takes `bytes` more; false (nothing taken) when the budget has not that much left.
  [[nodiscard]] bool take(size_t bytes);
  void give(size_t bytes);
  size_t used() const { return used_.load(std::memory_order_relaxed); }

 private:
  std::atomic<size_t> used_{0};
};

// The connections of both transports, against BINDER_HOST_MAX_CONNECTIONS and, for peers whose
// uid the kernel reports (Unix sockets), BINDER_HOST_MAX_CONNECTIONS_PER_UID. A peer without one
// (an inet socket) counts in the total only.
class ConnectionCount {
 public:
  static ConnectionCount& instance();
  // Counts one more connection when both limits allow it; false (nothing counted) otherwise.
  [[nodiscard]] bool take(std::optional<uid_t> uid) EXCLUDES(mutex_);
  // Counts one more whatever the limits: for a caller that checked them (and made room) itself.
  void add(std::optional<uid_t> uid) EXCLUDES(mutex_);
  void give(std::optional<uid_t> uid) EXCLUDES(mutex_);
  size_t total() const EXCLUDES(mutex_);
  size_t ofUid(uid_t uid) const EXCLUDES(mutex_);

 private:
  mutable Mutex mutex_;  // a leaf: nothing is taken under it
  size_t total_ GUARDED_BY(mutex_) = 0;
  std::map<uid_t, size_t> ofUid_ GUARDED_BY(mutex_);
};

// One connection counted in ConnectionCount while it is held.
class ConnectionSlot {
 public:
  ConnectionSlot() = default;
  // A slot for a connection of `uid`, or an empty one (logged by the caller) beyond the limits.
  static ConnectionSlot take(std::optional<uid_t> uid);
  ConnectionSlot(ConnectionSlot&& other) noexcept;
  ConnectionSlot& operator=(ConnectionSlot&& other) noexcept;
  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;
  ~ConnectionSlot();
  explicit operator bool() const { return held_; }

 private:
  void release();
  bool held_ = false;
  std::optional<uid_t> uid_;
};

// A listener that cannot accept for want of descriptors (EMFILE, ENFILE) calls this: it gives
// up the descriptor the process keeps in reserve, accepts the connection that waits, closes it
// and takes the reserve back. The client sees its connection closed at once instead of waiting
// in the backlog, and the listener does not stay readable forever. `logRefusal` is called with
// the peer's pid and uid (the process itself for a peer that is not on a Unix socket) before the
// connection closes. False when nothing could be accepted (no reserve, or another thread took
// the descriptor): the listener is then to wait a little before it tries again.
[[nodiscard]] bool refuseWithReserveDescriptor(int listenFd, void (*logRefusal)(pid_t, uid_t));
// Opens the reserve if it is not open yet: called when a listener starts, while descriptors
// are plenty.
void keepReserveDescriptor();
// Whether an accept failed for want of descriptors (or of the memory for one).
[[nodiscard]] bool outOfDescriptors(int error);

}  // namespace binder_base
