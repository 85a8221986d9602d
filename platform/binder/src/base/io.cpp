#include "base/io.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace binder_base {

namespace {

// Room for the most descriptors one send may pass, aligned as cmsghdr wants.
union ControlBuffer {
  cmsghdr align;
  char bytes[CMSG_SPACE(sizeof(int) * kMaxDescriptorsPerSend)];
};

// Takes ownership of every descriptor in `message`'s ancillary data; true when there was
// nothing else in it and nothing was cut.
[[nodiscard]] bool takeDescriptors(msghdr* message, std::vector<UniqueFd>* out) {
  bool clean = (message->msg_flags & MSG_CTRUNC) == 0;
  for (cmsghdr* c = CMSG_FIRSTHDR(message); c != nullptr; c = CMSG_NXTHDR(message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) {
      clean = false;
      continue;
    }
    const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    const unsigned char* at = CMSG_DATA(c);
    for (size_t i = 0; i < count; ++i) {
      int received = -1;
      std::memcpy(&received, at + i * sizeof(int), sizeof(int));
      out->emplace_back(received);
    }
  }
  return clean;
}

}  // namespace

ReceiveResult receiveSome(int fd, iovec space, bool wait, bool whole,
                          std::vector<UniqueFd>* descriptors) {
  int flags = MSG_DONTWAIT | MSG_CMSG_CLOEXEC;
  if (wait) flags = (whole ? MSG_WAITALL : 0) | MSG_CMSG_CLOEXEC;
  for (;;) {
    ControlBuffer control;
    msghdr message{};
    message.msg_iov = &space;
    message.msg_iovlen = 1;
    message.msg_control = control.bytes;
    message.msg_controllen = sizeof control.bytes;
    const ssize_t n = ::recvmsg(fd, &message, flags);
    if (n >= 0) {
      // Owned at once, so that none is left open whatever follows.
      std::vector<UniqueFd> taken;
      const bool clean = takeDescriptors(&message, &taken);
      if (n == 0) return ReceiveResult{IoStatus::kClosed, 0};
      ReceiveResult result{IoStatus::kDone, static_cast<size_t>(n)};
      result.ancillaryRefused = !clean;
      if (descriptors != nullptr) {
        for (UniqueFd& d : taken) descriptors->push_back(std::move(d));
      }
      return result;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return ReceiveResult{IoStatus::kClosed, 0};
    if (!wait) return ReceiveResult{IoStatus::kWouldBlock, 0};
    // A non-blocking socket asked to wait: wait for it here.
    if (waitFor(fd, POLLIN, -1) != IoStatus::kDone) return ReceiveResult{IoStatus::kClosed, 0};
  }
}

IoStatus sendAll(int fd, const iovec* pieces, size_t count, int stallMs, const int* descriptors,
                 size_t descriptorCount) {
  assert(count <= kMaxSendPieces);
  assert(descriptorCount <= kMaxDescriptorsPerSend);
  iovec left[kMaxSendPieces];
  std::copy(pieces, pieces + count, left);
  ControlBuffer control;
  if (descriptorCount > 0) {
    std::memset(&control, 0, sizeof control);
    cmsghdr* c = reinterpret_cast<cmsghdr*>(control.bytes);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * descriptorCount);
    std::memcpy(CMSG_DATA(c), descriptors, sizeof(int) * descriptorCount);
  }
  bool descriptorsSent = descriptorCount == 0;
  size_t first = 0;
  while (first < count) {
    msghdr message{};
    message.msg_iov = left + first;
    message.msg_iovlen = count - first;
    if (!descriptorsSent) {
      message.msg_control = control.bytes;
      message.msg_controllen = CMSG_SPACE(sizeof(int) * descriptorCount);
    }
    const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) descriptorsSent = true;  // they went with the first bytes
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return IoStatus::kClosed;
      if (stallMs == 0) return IoStatus::kClosed;
      short revents = 0;
      const IoStatus waited = waitFor(fd, POLLOUT, stallMs, &revents);
      if (waited != IoStatus::kDone) return waited;
      if ((revents & POLLOUT) == 0) return IoStatus::kClosed;
      continue;
    }
    // Step over what went.
    size_t sent = static_cast<size_t>(n);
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

IoStatus waitFor(int fd, short events, int timeoutMs, short* revents) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, timeoutMs);
    if (n > 0) {
      if (revents != nullptr) *revents = p.revents;
      return IoStatus::kDone;
    }
    if (n == 0) return IoStatus::kTimedOut;
    if (errno != EINTR) return IoStatus::kClosed;
  }
}

}  // namespace binder_base
