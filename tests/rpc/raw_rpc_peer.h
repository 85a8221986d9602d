// A hand-driven RPC client for tests that send what no well-behaved client would: raw bytes (and
// descriptors) on a Unix socket, a session opened by hand.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "rpc/rpc_wire.h"

namespace rpc_test {

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A command header: `command`, `bodySize`, reserved zeros.
inline Bytes header(uint32_t command, uint32_t bodySize) {
  Bytes out(16, 0);
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<uint8_t>(command >> (8 * i));
    out[4 + i] = static_cast<uint8_t>(bodySize >> (8 * i));
  }
  return out;
}

inline Bytes connectionHeader(const Bytes& id, uint8_t options = 0, uint8_t fdMode = 0) {
  binder_rpc::ConnectionHeader h;
  h.options = options;
  h.fdMode = static_cast<binder_rpc::FdMode>(fdMode);
  h.sessionId = id;
  return binder_rpc::encodeConnectionHeader(h);
}

class RawConnection {
 public:
  explicit RawConnection(const std::string& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~RawConnection() { ::close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool send(const Bytes& bytes) { return sendWithDescriptors(bytes, {}); }
  // One sendmsg of `bytes` with `fds` as SCM_RIGHTS (at most 253).
  bool sendWithDescriptors(const Bytes& bytes, const std::vector<int>& fds) {
    iovec piece{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    msghdr message{};
    message.msg_iov = &piece;
    message.msg_iovlen = 1;
    std::vector<char> control(CMSG_SPACE(sizeof(int) * fds.size()));
    if (!fds.empty()) {
      message.msg_control = control.data();
      message.msg_controllen = control.size();
      cmsghdr* rights = CMSG_FIRSTHDR(&message);
      rights->cmsg_level = SOL_SOCKET;
      rights->cmsg_type = SCM_RIGHTS;
      rights->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
      std::memcpy(CMSG_DATA(rights), fds.data(), sizeof(int) * fds.size());
    }
    return ::sendmsg(fd_, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  Bytes receive(size_t size) {
    Bytes out(size);
    size_t have = 0;
    while (have < size) {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 10000) <= 0) break;
      const ssize_t got = ::recv(fd_, out.data() + have, size - have, 0);
      if (got <= 0) break;
      have += static_cast<size_t>(got);
    }
    out.resize(have);
    return out;
  }
  // Reads and drops whatever comes until the server closes (true) or 10 s pass (false).
  bool closedByServer() {
    uint8_t buffer[4096];
    for (;;) {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 10000) <= 0) return false;
      const ssize_t got = ::recv(fd_, buffer, sizeof(buffer), 0);
      if (got <= 0) return true;
    }
  }
  bool connected() const { return connected_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// A session opened by hand: its first connection, set up, and its id.
struct RawSession {
  explicit RawSession(const std::string& path, uint8_t fdMode = 0) : first(path) {
    if (!first.send(connectionHeader({}, 0, fdMode) + binder_rpc::encodeConnectionInit())) return;
    if (first.receive(8).size() != 8) return;
    binder_rpc::Transaction getId;
    getId.code = binder_rpc::kGetSessionId;
    if (!first.send(binder_rpc::encodeTransaction(getId))) return;
    const Bytes reply = first.receive(16 + 20 + 36);
    if (reply.size() != 72) return;
    id.assign(reply.begin() + 40, reply.end());
  }
  RawConnection first;
  Bytes id;
};

}  // namespace rpc_test
