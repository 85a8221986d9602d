/*
 * Provides the steps two processes take before using a connection: a per-process token, the HELLO
 * built from it and the configured oneway room, the verdict on the peer's frame, and bounded
 * socket I/O. Encoded frames go out through sendAtOnce; readFrameUntil brings in the peer's, which
 * handshakeStep then judges. The token and the room are cached in function statics, while the
 * other functions keep nothing between calls.
 */
#include "handshake.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "base/io.h"
#include "base/unique_fd.h"
#include "thread_annotations.h"

namespace binder_transport {

using binder_base::Mutex;
using binder_base::MutexLock;

using binder_base::IoStatus;
using binder_base::sendAll;
using binder_base::UniqueFd;
using binder_base::waitFor;

namespace {

// Tries getrandom first, then lets /dev/urandom continue from the byte where that stopped;
// interrupted calls are retried and short reads add up. On false, `out` may be partly written.
[[nodiscard]] bool fillRandom(uint8_t* out, size_t size) {
  size_t filled = 0;
  while (filled < size) {
    const ssize_t n = ::getrandom(out + filled, size - filled, 0);
    if (n > 0) {
      filled += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  if (filled == size) return true;
  UniqueFd urandom(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
  while (urandom && filled < size) {
    const ssize_t n = ::read(urandom.get(), out + filled, size - filled);
    if (n > 0) {
      filled += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return filled == size;
}

}  // namespace

const ProcessToken& ownToken() {
  // The token and the process it was made in (a forked child makes its own).
  struct OwnToken {
    Mutex mutex;
    pid_t madeIn GUARDED_BY(mutex) = -1;
    ProcessToken token GUARDED_BY(mutex){};
  };
  static OwnToken own;
  MutexLock lock(own.mutex);
  const pid_t pid = ::getpid();
  if (own.madeIn != pid) {
    if (!fillRandom(own.token.data(), own.token.size())) {
      // No randomness at all: the pid in every PeerKey still keeps live processes apart, and the
      // clock keeps a later process with the same pid apart from this one.
      const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
      // The failed fill may have written some bytes, so the token is cleared first. The clock then
      // starts at byte 0 and the pid at byte 8, both low byte first: pid 0x1234 puts 0x34 in
      // token[8] and 0x12 in token[9].
      std::fill(own.token.begin(), own.token.end(), 0);
      for (size_t i = 0; i < sizeof now; ++i) own.token[i] = static_cast<uint8_t>(now >> (8 * i));
      for (size_t i = 0; i < sizeof pid; ++i)
        own.token[8 + i] = static_cast<uint8_t>(pid >> (8 * i));
    }
    own.madeIn = pid;
  }
  return own.token;
}

uint32_t ownOnewayRoom() {
  static const uint32_t room = [] {
    const char* setting = ::getenv("BINDER_HOST_ONEWAY_ROOM");
    if (setting == nullptr || setting[0] == '\0') return kDefaultOnewayRoom;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(setting, &end, 10);
    // A suffix stops the parse early: "512k" leaves `end` at the k and gives the default. The
    // minus sign is tested because strtoull accepts it and wraps the value.
    if (errno != 0 || *end != '\0' || setting[0] == '-' || value < kMinOnewayRoom ||
        value > kMaxOnewayRoom) {
      return kDefaultOnewayRoom;
    }
    return static_cast<uint32_t>(value);
  }();
  return room;
}

HelloFrame ownHello() {
  HelloFrame hello;
  hello.token = ownToken();
  hello.onewayRoom = ownOnewayRoom();
  return hello;
}

HandshakeStep handshakeStep(const Frame& frame, bool expectHello, HelloFrame* hello) {
  if (expectHello) {
    const auto* theirs = std::get_if<HelloFrame>(&frame);
    if (theirs == nullptr || theirs->version != kHandshakeVersion) return HandshakeStep::kBroken;
    *hello = *theirs;
    return HandshakeStep::kHello;
  }
  const auto* welcome = std::get_if<WelcomeFrame>(&frame);
  if (welcome == nullptr) return HandshakeStep::kBroken;
  return welcome->accepted ? HandshakeStep::kAccepted : HandshakeStep::kRefused;
}

bool sendAtOnce(int fd, const std::vector<uint8_t>& frame) {
  const iovec piece{const_cast<uint8_t*>(frame.data()), frame.size()};
  return sendAll(fd, &piece, 1, /*stallMs=*/0) == IoStatus::kDone;
}

bool readFrameUntil(int fd, FrameReader* reader, HandshakeDeadline deadline, Frame* out) {
  for (;;) {
    const FrameReader::Result result = reader->readFrame(fd, out);
    if (result == FrameReader::Result::kFrame) return true;
    if (result != FrameReader::Result::kWouldBlock) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // The cast drops the fraction, so 2.7 ms left becomes 2 and the wait is 3, which does not end
    // short of the deadline. A wait that times out leads to one more read before the check above
    // gives up.
    if (waitFor(fd, POLLIN, static_cast<int>(left.count()) + 1) == IoStatus::kClosed) return false;
  }
}

}  // namespace binder_transport
