// RpcConnection: one stream socket of an RPC session, its reads and writes (rpc_session.h).
#include "rpc/rpc_session.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "base/io.h"
#include "base/peer_limits.h"

namespace binder_rpc {

using binder_base::IoStatus;
using binder_base::UniqueFd;

namespace {

binder_host::CallingIdentity peerIdentity(int fd) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.pid > 0) {
    return {credentials.uid, credentials.pid};
  }
  // Not a Unix socket: the platform reports the process itself.
  return {::getuid(), ::getpid()};
}

}  // namespace

RpcConnection::RpcConnection(UniqueFd fd, bool outgoing)
    : fd_(std::move(fd)), outgoing_(outgoing), peer_(peerIdentity(fd_.get())) {}

bool RpcConnection::send(const std::vector<uint8_t>& bytes, const std::vector<int>& fds) {
  binder_base::MutexLock lock(writeMutex_);
  iovec piece{const_cast<uint8_t*>(bytes.data()), bytes.size()};
  return binder_base::sendAll(fd_.get(), &piece, 1, binder_base::transportLimits().frameTimeoutMs,
                              fds.empty() ? nullptr : fds.data(), fds.size()) == IoStatus::kDone;
}

bool RpcConnection::readSetup(uint8_t* out, size_t size, int timeoutMs) {
  size_t have = 0;
  while (have < size) {
    if (binder_base::waitFor(fd_.get(), POLLIN, timeoutMs) != IoStatus::kDone) return false;
    const binder_base::ReceiveResult result =
        binder_base::receiveSome(fd_.get(), iovec{out + have, size - have}, false, false);
    if (result.status == IoStatus::kWouldBlock) continue;
    if (result.status != IoStatus::kDone) return false;
    have += result.bytes;
  }
  return true;
}

bool RpcConnection::readMessage(Message* out, const char** why) {
  uint8_t buffer[16 * 1024];
  for (;;) {
    switch (reader_.next(out)) {
      case RpcReader::Result::kMessage:
        return true;
      case RpcReader::Result::kMalformed:
        *why = wireErrorName(reader_.error());
        return false;
      case RpcReader::Result::kWouldBlock:
        break;
    }
    // An idle connection may wait without bound; a message that started must finish in time.
    const int timeout = reader_.holdsPartial() ? binder_base::transportLimits().frameTimeoutMs : -1;
    const IoStatus ready = binder_base::waitFor(fd_.get(), POLLIN, timeout);
    if (ready == IoStatus::kTimedOut) {
      *why = "a message stalled";
      return false;
    }
    if (ready != IoStatus::kDone) {
      *why = "the connection failed";
      return false;
    }
    std::vector<UniqueFd> fds;
    const binder_base::ReceiveResult result = binder_base::receiveSome(
        fd_.get(), iovec{buffer, std::min(sizeof(buffer), std::max<size_t>(reader_.missing(), 16))},
        false, false, &fds);
    if (result.status == IoStatus::kWouldBlock) continue;
    if (result.status != IoStatus::kDone) {
      *why = reader_.holdsPartial() ? "the connection closed inside a message"
                                    : "the connection closed";
      return false;
    }
    reader_.feed(buffer, result.bytes);
    reader_.feedDescriptors(std::move(fds), result.ancillaryRefused);
  }
}

void RpcConnection::shutdownSocket() { ::shutdown(fd_.get(), SHUT_RDWR); }

bool RpcConnection::readable() {
  if (reader_.holdsPartial()) return true;
  short events = 0;
  return binder_base::waitFor(fd_.get(), POLLIN, 0, &events) == IoStatus::kDone &&
         (events & POLLIN) != 0;
}

}  // namespace binder_rpc
