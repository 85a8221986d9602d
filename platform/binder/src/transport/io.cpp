/*
 * Wraps recv, sendmsg and poll in loops that turn their results and errno into an IoStatus.
 * Receiving and sending try the system call first and turn to waitFor only on EAGAIN, then try
 * again. Nothing is kept between calls.
 */
#include "io.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cassert>

namespace binder_transport {

ReceiveResult receiveSome(int fd, iovec space, bool wait, bool whole) {
  int flags = MSG_DONTWAIT;
  if (wait) flags = whole ? MSG_WAITALL : 0;
  for (;;) {
    const ssize_t n = ::recv(fd, space.iov_base, space.iov_len, flags);
    if (n > 0) return ReceiveResult{IoStatus::kDone, static_cast<size_t>(n)};
    // recv also returns 0 for a zero-length buffer, so an empty space would read as closed.
    if (n == 0) return ReceiveResult{IoStatus::kClosed, 0};
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return ReceiveResult{IoStatus::kClosed, 0};
    if (!wait) return ReceiveResult{IoStatus::kWouldBlock, 0};
    // A non-blocking socket asked to wait: wait for it here.
    if (waitFor(fd, POLLIN, -1) != IoStatus::kDone) return ReceiveResult{IoStatus::kClosed, 0};
  }
}

IoStatus sendAll(int fd, const iovec* pieces, size_t count, int stall_ms) {
  assert(count <= 4);
  // A copy, because the loop advances bases and lengths while the caller's array is const.
  iovec left[4];
  std::copy(pieces, pieces + count, left);
  size_t first = 0;
  while (first < count) {
    msghdr message{};
    message.msg_iov = left + first;
    message.msg_iovlen = count - first;
    // MSG_NOSIGNAL turns a vanished peer into EPIPE instead of SIGPIPE; MSG_DONTWAIT leaves the
    // waiting to poll, which stall_ms bounds.
    const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return IoStatus::kClosed;
      if (stall_ms == 0) return IoStatus::kClosed;
      short revents = 0;
      const IoStatus waited = waitFor(fd, POLLOUT, stall_ms, &revents);
      if (waited != IoStatus::kDone) return waited;
      if ((revents & POLLOUT) == 0) return IoStatus::kClosed;
      continue;
    }
    // Step over what went.
    size_t sent = static_cast<size_t>(n);
    // With pieces of 8 and 100 bytes and 50 sent, the first is dropped and the second resumes at
    // offset 42 with 58 left.
    while (first < count && sent >= left[first].iov_len) {
      sent -= left[first].iov_len;
      ++first;
    }
    if (first < count) {
      left[first].iov_base = static_cast<char*>(left[first].iov_base) + sent;
      left[first].iov_len -= sent;
    }
  }
  return IoStatus::kDone;
}

IoStatus waitFor(int fd, short events, int timeout_ms, short* revents) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, timeout_ms);
    if (n > 0) {
      // May hold POLLERR or POLLHUP without the requested event, so kDone alone does not prove
      // readiness.
      if (revents != nullptr) *revents = p.revents;
      return IoStatus::kDone;
    }
    if (n == 0) return IoStatus::kTimedOut;
    if (errno != EINTR) return IoStatus::kClosed;
  }
}

}  // namespace binder_transport
