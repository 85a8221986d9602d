// RpcConnection: one stream socket of an RPC session, its reads and writes (rpc_session.h).
#include "rpc/rpc_session.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "base/io.h"
#include "base/peer_limits.h"

namespace binder_rpc {

using binder_base::IoStatus;
using binder_base::UniqueFd;

namespace {

std::optional<binder_host::CallingIdentity> kernelPeer(int fd) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.pid > 0) {
    return binder_host::CallingIdentity{credentials.uid, credentials.pid};
  }
  return std::nullopt;
}

// Not a Unix socket: the platform reports the process itself.
binder_host::CallingIdentity peerIdentity(int fd) {
  return kernelPeer(fd).value_or(binder_host::CallingIdentity{::getuid(), ::getpid()});
}

// Milliseconds left of `timeoutMs` counted from `since`, at least 0.
int msLeft(std::chrono::steady_clock::time_point since, int timeoutMs) {
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - since)
                         .count();
  return spent >= timeoutMs ? 0 : static_cast<int>(timeoutMs - spent);
}

}  // namespace

RpcConnection::RpcConnection(UniqueFd fd, bool outgoing)
    : fd_(std::move(fd)),
      outgoing_(outgoing),
      peerOnUnixSocket_(kernelPeer(fd_.get()).has_value()),
      peer_(peerIdentity(fd_.get())) {}

bool RpcConnection::countAgainstLimits() {
  // An inet peer's uid is our own: it counts in the total only.
  slot_ = binder_base::ConnectionSlot::take(peerOnUnixSocket_ ? std::optional<uid_t>(peer_.uid)
                                                              : std::nullopt);
  return static_cast<bool>(slot_);
}

bool RpcConnection::send(const std::vector<uint8_t>& bytes, const std::vector<int>& fds) {
  binder_base::MutexLock lock(writeMutex_);
  iovec piece{const_cast<uint8_t*>(bytes.data()), bytes.size()};
  return binder_base::sendAll(fd_.get(), &piece, 1, binder_base::transportLimits().frameTimeoutMs,
                              fds.empty() ? nullptr : fds.data(), fds.size()) == IoStatus::kDone;
}

bool RpcConnection::readSetup(uint8_t* out, size_t size, int timeoutMs) {
  size_t have = 0;
  while (have < size) {
    const int left = msLeft(started_, timeoutMs);
    if (left == 0 || binder_base::waitFor(fd_.get(), POLLIN, left) != IoStatus::kDone) {
      return false;
    }
    const binder_base::ReceiveResult result =
        binder_base::receiveSome(fd_.get(), iovec{out + have, size - have}, false, false);
    if (result.status == IoStatus::kWouldBlock) continue;
    if (result.status != IoStatus::kDone) return false;
    have += result.bytes;
  }
  return true;
}

bool RpcConnection::readMessage(Message* out, const char** why) {
  if (readNextMessage(out, why)) return true;
  // A connection that failed is not read again: what it held of a message (its descriptors
  // above all) goes now, not when the session that owns it does.
  reader_ = RpcReader();
  messageStarted_.reset();
  return false;
}

bool RpcConnection::readNextMessage(Message* out, const char** why) {
  uint8_t buffer[16 * 1024];
  for (;;) {
    switch (reader_.next(out)) {
      case RpcReader::Result::kMessage:
        // What follows of the next message was read with this one; its time starts when this
        // connection is read again (the thread may now run the call for long).
        messageStarted_.reset();
        return true;
      case RpcReader::Result::kMalformed:
        *why = wireErrorName(reader_.error());
        return false;
      case RpcReader::Result::kWouldBlock:
        break;
    }
    // An idle connection may wait without bound; a message that started must be whole in time,
    // counted from its first byte.
    int timeout = -1;
    if (reader_.holdsPartial()) {
      if (!messageStarted_) messageStarted_ = Clock::now();
      timeout = msLeft(*messageStarted_, binder_base::transportLimits().frameTimeoutMs);
    }
    const IoStatus ready =
        timeout == 0 ? IoStatus::kTimedOut : binder_base::waitFor(fd_.get(), POLLIN, timeout);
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
    if (!reader_.holdsPartial()) messageStarted_ = Clock::now();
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
