#include "base/peer_limits.h"

#include <errno.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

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

}  // namespace

const TransportLimits& transportLimits() {
  static const TransportLimits limits = [] {
    TransportLimits l;
    constexpr long long kDay = 24LL * 3600 * 1000;
    l.handshake_timeout_ms = static_cast<int>(
        setting("BINDER_HOST_HANDSHAKE_TIMEOUT_MS", l.handshake_timeout_ms, 1, kDay));
    l.frame_timeout_ms =
        static_cast<int>(setting("BINDER_HOST_FRAME_TIMEOUT_MS", l.frame_timeout_ms, 1, kDay));
    l.max_connections = static_cast<size_t>(setting(
        "BINDER_HOST_MAX_CONNECTIONS", static_cast<long long>(l.max_connections), 1, 1 << 24));
    l.max_connections = std::min(l.max_connections, connectionsTheDescriptorLimitAllows());
    l.max_connections_per_uid =
        static_cast<size_t>(setting("BINDER_HOST_MAX_CONNECTIONS_PER_UID",
                                    static_cast<long long>(l.max_connections_per_uid), 1, 1 << 24));
    l.max_pending_handshakes =
        static_cast<size_t>(setting("BINDER_HOST_MAX_PENDING_HANDSHAKES",
                                    static_cast<long long>(l.max_pending_handshakes), 1, 1 << 24));
    l.max_buffered_bytes =
        static_cast<size_t>(setting("BINDER_HOST_MAX_BUFFERED_BYTES",
                                    static_cast<long long>(l.max_buffered_bytes), 0, 1LL << 48));
    l.call_timeout_ms =
        static_cast<int>(setting("BINDER_HOST_CALL_TIMEOUT_MS", l.call_timeout_ms, 0, kDay));
    return l;
  }();
  return limits;
}

BufferBudget& BufferBudget::instance() {
  static BufferBudget* const budget = new BufferBudget();
  return *budget;
}

bool BufferBudget::take(size_t bytes) {
  const size_t limit = transportLimits().max_buffered_bytes;
  size_t used = used_.load(std::memory_order_relaxed);
  do {
    if (bytes > limit || used > limit - bytes) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
  return true;
}

void BufferBudget::give(size_t bytes) { used_.fetch_sub(bytes, std::memory_order_relaxed); }

}  // namespace binder_base
