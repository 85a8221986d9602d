// RpcSession's calls: picking the connection a call goes on (rpc_session.h, "Connections"),
// sending and waiting for replies, and serving the commands that come in.
#include "rpc/rpc_session.h"

#include <android/binder_parcel.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>

#include "base/io.h"
#include "base/peer_limits.h"
#include "parcel_internal.h"
#include "trace.h"

namespace binder_rpc {

using binder_base::UniqueFd;
using binder_host::StrongBinder;

namespace {

// What this thread is serving: the connection a nested call goes back on.
struct ServingState {
  const RpcSession* session;
  std::shared_ptr<RpcConnection> connection;
  bool allowNested;
};
thread_local ServingState* tServing = nullptr;

using Clock = std::chrono::steady_clock;

// Whether a command starts to arrive on `connection` before `deadline`: bytes are held or wait,
// or the stream ended or failed (which the read then tells).
bool commandBefore(RpcConnection& connection, Clock::time_point deadline) {
  if (connection.readable()) return true;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    const int waitMs = static_cast<int>(std::min<int64_t>(left, INT32_MAX));
    if (binder_base::waitFor(connection.fd(), POLLIN, waitMs) != binder_base::IoStatus::kTimedOut) {
      return true;
    }
  }
}

}  // namespace

RpcSession::Picked RpcSession::pickConnection(Use use) {
  const std::thread::id self = std::this_thread::get_id();
  binder_base::MutexLock lock(mutex_);
  for (;;) {
    if (terminated_) return {};
    std::shared_ptr<RpcConnection> exclusive;
    std::shared_ptr<RpcConnection> available;
    const size_t count = outgoing_.size();
    for (size_t i = 0; i < count; ++i) {
      const std::shared_ptr<RpcConnection>& connection = outgoing_[(onewayOffset_ + i) % count];
      const auto holder = holders_.find(connection.get());
      if (holder != holders_.end() && holder->second == self) {
        exclusive = connection;
      } else if (holder == holders_.end() && available == nullptr) {
        available = connection;
      }
    }
    // Oneway calls spread over the connections, so that the next call finds a peer thread free.
    if (use == Use::kOneway && (exclusive != nullptr || available != nullptr)) {
      onewayOffset_ = (onewayOffset_ + 1) % count;
    }
    if (use != Use::kOneway && tServing != nullptr && tServing->session == this) {
      if (tServing->allowNested) {
        exclusive = tServing->connection;
      } else if (use == Use::kRefcount && available == nullptr) {
        exclusive = tServing->connection;
      }
    }
    if (exclusive != nullptr) return {exclusive, false};
    if (available != nullptr) {
      holders_.emplace(available.get(), self);
      return {available, true};
    }
    // No connection to call on: a server whose client opened no incoming ones calls it back
    // only inside the client's own calls.
    if (count == 0) return {};
    lock.wait(connectionFreed_);
  }
}

void RpcSession::releaseConnection(const Picked& picked) {
  if (!picked.reserved) return;
  binder_base::MutexLock lock(mutex_);
  holders_.erase(picked.connection.get());
  connectionFreed_.notify_all();
}

binder_status_t RpcSession::transact(uint64_t address, uint32_t code, const AParcel& request,
                                     AParcel* reply, binder_flags_t flags) {
  const bool oneway = (flags & FLAG_ONEWAY) != 0;
  // Refused here rather than sent: the peer would end the whole session on it.
  if (kTransactionHeadSize + request.dataSize() + 4 * request.descriptors().size() > kMaxBodySize) {
    return STATUS_FAILED_TRANSACTION;
  }
  const Picked picked = pickConnection(oneway ? Use::kOneway : Use::kCall);
  if (picked.connection == nullptr) {
    return terminated() ? STATUS_DEAD_OBJECT : STATUS_INVALID_OPERATION;
  }
  Transaction transaction;
  transaction.address = address;
  transaction.code = code;
  transaction.flags = static_cast<uint32_t>(flags);
  std::vector<int> fds;
  if (binder_status_t status = flatten(request, &transaction.parcel, &transaction.fdOffsets, &fds);
      status != STATUS_OK) {
    releaseConnection(picked);
    return status;
  }
  if (address != 0) {
    binder_base::MutexLock lock(mutex_);
    Node& node = nodes_[address];
    node.timesSent += 1;  // the call holds the object until the owner acknowledges it
    if (!node.local && !node.proxyPin) node.proxyPin = node.proxy.promote();
    if (oneway) transaction.asyncNumber = node.asyncSent++;
  }
  if (!picked.connection->send(encodeTransaction(transaction), fds)) {
    releaseConnection(picked);
    terminate("a write failed");
    return STATUS_DEAD_OBJECT;
  }
  if (oneway) {
    releaseConnection(picked);
    return STATUS_OK;
  }
  const binder_status_t status = waitForReply(picked.connection, reply);
  releaseConnection(picked);
  drainIdleConnections();
  return status;
}

void RpcSession::drainIdleConnections() {
  std::vector<Picked> idle;
  {
    binder_base::MutexLock lock(mutex_);
    bool awaitingAcknowledgement = false;
    for (const auto& [address, node] : nodes_)
      awaitingAcknowledgement |= node.proxyPin.get() != nullptr;
    if (!awaitingAcknowledgement || terminated_) return;
    for (const std::shared_ptr<RpcConnection>& connection : outgoing_) {
      if (!holders_.emplace(connection.get(), std::this_thread::get_id()).second) continue;
      idle.push_back({connection, true});
    }
  }
  // Acknowledgements of oneway calls wait on connections no call may read again for a while:
  // take those already there, so that released proxies go (the platform leaves them pinned).
  bool broken = false;
  for (const Picked& picked : idle) {
    while (!broken && picked.connection->readable()) {
      Message message;
      const char* why = nullptr;
      if (!picked.connection->readMessage(&message, &why)) {
        terminate(why);
        broken = true;
      } else if (message.command != kDecStrong) {
        terminate("a command other than a decrement on an idle connection");
        broken = true;
      } else {
        applyDecStrong(message.decStrong);
      }
    }
    releaseConnection(picked);
  }
}

binder_status_t RpcSession::waitForReply(const std::shared_ptr<RpcConnection>& connection,
                                         AParcel* reply) {
  // The calling thread's call timeout, as on the host transport; the calls nested in this one
  // that it serves meanwhile count against it.
  const int timeoutMs = binder_base::callTimeoutMs();
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (timeoutMs > 0 && !commandBefore(*connection, deadline)) {
      // A reply is paired with its call only by its place on the connection, so a late one
      // would be taken as the answer to the next call made on it: the session ends, as on a
      // broken stream, and its proxies die.
      terminate("a call was not answered within the call timeout");
      return STATUS_TIMED_OUT;
    }
    Message message;
    const char* why = nullptr;
    if (!connection->readMessage(&message, &why)) {
      terminate(why);
      return STATUS_DEAD_OBJECT;
    }
    if (message.command == kReply) {
      if (message.reply.status != STATUS_OK) return message.reply.status;
      const binder_status_t status = unflatten(
          std::move(message.reply.parcel), message.reply.fdOffsets, std::move(message.fds), reply);
      if (status != STATUS_OK) terminate("a malformed reply parcel");
      return status;
    }
    // Calls back nested in ours, and decrements, are served in arrival order meanwhile.
    if (!handleCommand(connection, std::move(message))) return STATUS_DEAD_OBJECT;
  }
}

void RpcSession::serve(const std::shared_ptr<RpcConnection>& connection) {
  for (;;) {
    Message message;
    const char* why = nullptr;
    if (!connection->readMessage(&message, &why)) {
      terminate(why);
      return;
    }
    if (message.command == kReply) {
      terminate("a reply to no call");
      return;
    }
    if (!handleCommand(connection, std::move(message))) return;
  }
}

bool RpcSession::handleCommand(const std::shared_ptr<RpcConnection>& connection, Message message) {
  if (!message.fds.empty() && settings_.fdMode != FdMode::kUnix) {
    terminate("descriptors in a session that carries none");
    return false;
  }
  if (message.command == kDecStrong) {
    applyDecStrong(message.decStrong);
    return !terminated();
  }
  if (message.command != kTransact) {
    terminate("a reply to no call");
    return false;
  }
  return handleTransaction(connection, std::move(message.transaction), std::move(message.fds));
}

bool RpcSession::handleTransaction(const std::shared_ptr<RpcConnection>& connection,
                                   Transaction transaction, std::vector<UniqueFd> fds) {
  if (transaction.address == 0) return answerSpecial(connection, transaction);
  const bool oneway = (transaction.flags & FLAG_ONEWAY) != 0;
  StrongBinder target;
  const char* refusal = nullptr;
  {
    binder_base::MutexLock lock(mutex_);
    auto it = nodes_.find(transaction.address);
    if (it != nodes_.end() && it->second.local) {
      Node& node = it->second;
      node.timesRecd += 1;
      target = node.local;
      if (oneway && transaction.asyncNumber != node.asyncExecuted) {
        // Numbers already run, a duplicate, or too many waiting: the peer broke the order.
        // Held calls draw on the transport's shared budget of buffered bytes, each at a fixed
        // cost beyond its bytes (queuedOnewayCost), so that empty ones are not free.
        if (transaction.asyncNumber < node.asyncExecuted ||
            node.queuedOneway.count(transaction.asyncNumber) != 0) {
          target = StrongBinder();
        } else if (node.queuedOneway.size() >= kMaxQueuedOneway) {
          refusal = "more than 10000 queued oneway calls to one object";
          target = StrongBinder();
        } else if (!binder_base::BufferBudget::instance().take(queuedOnewayCost(transaction))) {
          refusal = "queued oneway calls beyond BINDER_HOST_MAX_BUFFERED_BYTES";
          target = StrongBinder();
        } else {
          node.queuedFds[transaction.asyncNumber] = std::move(fds);
          node.queuedOneway.emplace(transaction.asyncNumber, std::move(transaction));
          return true;  // runs once the calls before it have
        }
      }
    }
  }
  if (!target) {
    terminate(refusal != nullptr ? refusal
              : oneway           ? "oneway calls out of order"
                                 : "a transaction to an address never sent");
    return false;
  }
  if (!oneway) return runTransaction(connection, target, transaction, std::move(fds));

  // Oneway: this call, then those queued behind it, in their order (a call that arrives while
  // this one runs finds the counter behind it and queues).
  const uint64_t address = transaction.address;
  if (!runTransaction(connection, target, transaction, std::move(fds))) return false;
  for (;;) {
    Transaction next;
    std::vector<UniqueFd> nextFds;
    {
      binder_base::MutexLock lock(mutex_);
      auto it = nodes_.find(address);
      if (it == nodes_.end()) return !terminated_;
      Node& node = it->second;
      node.asyncExecuted += 1;
      auto queued = node.queuedOneway.find(node.asyncExecuted);
      if (queued == node.queuedOneway.end()) return true;
      next = std::move(queued->second);
      node.queuedOneway.erase(queued);
      binder_base::BufferBudget::instance().give(queuedOnewayCost(next));
      nextFds = std::move(node.queuedFds[next.asyncNumber]);
      node.queuedFds.erase(next.asyncNumber);
    }
    if (!runTransaction(connection, target, next, std::move(nextFds))) return false;
  }
}

bool RpcSession::runTransaction(const std::shared_ptr<RpcConnection>& connection,
                                const StrongBinder& target, const Transaction& transaction,
                                std::vector<UniqueFd> fds) {
  const bool oneway = (transaction.flags & FLAG_ONEWAY) != 0;
  AParcel request;
  if (binder_status_t status =
          unflatten(transaction.parcel, transaction.fdOffsets, std::move(fds), &request);
      status != STATUS_OK) {
    return oneway || sendReply(connection, status, nullptr);
  }
  AParcel reply;
  reply.setWireFormat(binder_host::WireFormat::kRpc);
  ServingState state{this, connection, !oneway};
  ServingState* const previous = tServing;
  tServing = &state;
  binder_status_t status;
  {
    binder_host::ScopedCallingIdentity identity(connection->peer());
    const auto flags = static_cast<binder_flags_t>(transaction.flags);
    // The call as received and the reply as sent, user codes only (as the host transport's).
    if (binder_host::tracing() && transaction.code <= LAST_CALL_TRANSACTION) {
      const binder_host::TracedCall traced(binder_host::TraceDirection::kIn, connection->peer().pid,
                                           target->interfaceDescriptor(), transaction.code, flags,
                                           request.data(), request.dataSize());
      status = target->transact(transaction.code, &request, &reply, flags);
      if (!oneway) traced.reply(status, reply.data(), reply.dataSize());
    } else {
      status = target->transact(transaction.code, &request, &reply, flags);
    }
  }
  // The acknowledgement goes before the reply; during it no call may nest. It goes whatever the
  // call answered: a caller keeps its proxy until acknowledged, so an unacknowledged failed call
  // would keep it (and the session) for good.
  state.allowNested = false;
  sendDecStrong(transaction.address);
  tServing = previous;
  if (oneway) return !terminated();
  return sendReply(connection, status, &reply);
}

bool RpcSession::answerSpecial(const std::shared_ptr<RpcConnection>& connection,
                               const Transaction& transaction) {
  AParcel reply;
  reply.setWireFormat(binder_host::WireFormat::kRpc);
  binder_status_t status = STATUS_OK;
  switch (transaction.code) {
    case kGetRoot:
      // A client session has no root to give: it answers an empty parcel.
      if (settings_.isServer) status = reply.writeBinder(root_.get());
      break;
    case kGetMaxThreads:
      status = AParcel_writeInt32(&reply, static_cast<int32_t>(settings_.maxIncomingThreads));
      break;
    case kGetSessionId:
      status = AParcel_writeByteArray(&reply, reinterpret_cast<const int8_t*>(sessionId_.data()),
                                      static_cast<int32_t>(sessionId_.size()));
      break;
    default:
      status = STATUS_UNKNOWN_TRANSACTION;
      break;
  }
  if ((transaction.flags & FLAG_ONEWAY) != 0) return true;
  return sendReply(connection, status, status == STATUS_OK ? &reply : nullptr);
}

bool RpcSession::sendReply(const std::shared_ptr<RpcConnection>& connection, int32_t status,
                           const AParcel* parcel) {
  Reply reply;
  reply.status = status;
  std::vector<int> fds;
  if (parcel != nullptr) {
    const binder_status_t flattened = flatten(*parcel, &reply.parcel, &reply.fdOffsets, &fds);
    if (flattened != STATUS_OK ||
        kReplyHeadSize + reply.parcel.size() + 4 * reply.fdOffsets.size() > kMaxBodySize) {
      reply = Reply();
      reply.status = flattened != STATUS_OK ? flattened : STATUS_FAILED_TRANSACTION;
      fds.clear();
    }
  }
  if (!connection->send(encodeReply(reply), fds)) {
    terminate("a write failed");
    return false;
  }
  return true;
}

}  // namespace binder_rpc
