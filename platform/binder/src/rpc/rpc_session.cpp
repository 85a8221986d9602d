#include "rpc/rpc_session.h"

#include <android/binder_parcel.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/io.h"
#include "base/peer_limits.h"
#include "host_log.h"
#include "parcel_internal.h"

namespace binder_rpc {

using binder_base::IoStatus;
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

void put32At(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void put64At(std::vector<uint8_t>* bytes, size_t at, uint64_t value) {
  put32At(bytes, at, static_cast<uint32_t>(value));
  put32At(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}
uint32_t get32At(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof(value));
  return value;
}

bool isDeclaredStability(int32_t stability) {
  return stability == binder_host::kStabilityVendor || stability == binder_host::kStabilitySystem ||
         stability == binder_host::kStabilityVintf;
}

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

// =================================================================================================
// Connections

RpcConnection::RpcConnection(UniqueFd fd, bool outgoing)
    : fd_(std::move(fd)), outgoing_(outgoing), peer_(peerIdentity(fd_.get())) {}

bool RpcConnection::send(const std::vector<uint8_t>& bytes, const std::vector<int>& fds) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  iovec piece{const_cast<uint8_t*>(bytes.data()), bytes.size()};
  return binder_base::sendAll(fd_.get(), &piece, 1, binder_base::transportLimits().frame_timeout_ms,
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
    const int timeout =
        reader_.holdsPartial() ? binder_base::transportLimits().frame_timeout_ms : -1;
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
    reader_.feedDescriptors(std::move(fds), result.ancillary_refused);
  }
}

void RpcConnection::shutdownSocket() { ::shutdown(fd_.get(), SHUT_RDWR); }

bool RpcConnection::readable() {
  if (reader_.holdsPartial()) return true;
  short events = 0;
  return binder_base::waitFor(fd_.get(), POLLIN, 0, &events) == IoStatus::kDone &&
         (events & POLLIN) != 0;
}

// =================================================================================================
// Session: connections

RpcSession::~RpcSession() = default;

bool RpcSession::addOutgoing(std::shared_ptr<RpcConnection> connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (terminated_) return false;
  outgoing_.push_back(std::move(connection));
  connectionFreed_.notify_all();
  return true;
}

bool RpcSession::addIncoming(std::shared_ptr<RpcConnection> connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (terminated_ || incoming_.size() >= std::max<size_t>(settings_.maxIncomingThreads, 1)) {
    return false;
  }
  incoming_.push_back(std::move(connection));
  return true;
}

bool RpcSession::terminated() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return terminated_;
}

size_t RpcSession::nodeCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return nodes_.size();
}

RpcSession::Picked RpcSession::pickConnection(Use use) {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (terminated_) return {};
    std::shared_ptr<RpcConnection> exclusive;
    std::shared_ptr<RpcConnection> available;
    const size_t count = outgoing_.size();
    for (size_t i = 0; i < count; ++i) {
      const std::shared_ptr<RpcConnection>& connection = outgoing_[(onewayOffset_ + i) % count];
      if (connection->holder == self) {
        exclusive = connection;
      } else if (connection->holder == std::thread::id() && available == nullptr) {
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
      available->holder = self;
      return {available, true};
    }
    // No connection to call on: a server whose client opened no incoming ones calls it back
    // only inside the client's own calls.
    if (count == 0) return {};
    connectionFreed_.wait(lock);
  }
}

void RpcSession::releaseConnection(const Picked& picked) {
  if (!picked.reserved) return;
  std::lock_guard<std::mutex> lock(mutex_);
  picked.connection->holder = std::thread::id();
  connectionFreed_.notify_all();
}

void RpcSession::terminate(const char* why) {
  std::vector<std::shared_ptr<RpcConnection>> connections;
  std::map<uint64_t, Node> nodes;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (terminated_) return;
    terminated_ = true;
    connections = outgoing_;
    connections.insert(connections.end(), incoming_.begin(), incoming_.end());
    nodes = std::move(nodes_);
    nodes_.clear();
    addressOfLocal_.clear();
    connectionFreed_.notify_all();
  }
  binder_host::hostLog("RPC binder session (%s side) ended: %s",
                       settings_.isServer ? "server" : "client", why);
  for (const std::shared_ptr<RpcConnection>& connection : connections) {
    connection->shutdownSocket();
  }
  std::vector<StrongBinder> proxies;
  for (auto& [address, node] : nodes) {
    if (StrongBinder proxy = node.proxy.promote()) proxies.push_back(std::move(proxy));
    for (const auto& [number, queued] : node.queuedOneway) {
      binder_base::BufferBudget::instance().give(queued.parcel.size());
    }
  }
  // Recipients run on a thread of their own, never on a caller's stack.
  if (!proxies.empty()) {
    std::thread([proxies = std::move(proxies)]() {
      for (const StrongBinder& proxy : proxies) static_cast<RpcBinder*>(proxy.get())->notifyDied();
    }).detach();
  }
  // `nodes` goes here, releasing the objects held for the peer, outside the lock.
}

// =================================================================================================
// Session: objects

bool RpcSession::isOwnAddress(uint64_t address) const {
  return ((addressOptions(address) & kAddressForServer) != 0) == settings_.isServer;
}

bool RpcSession::eraseIfUnused(std::map<uint64_t, Node>::iterator it,
                               std::vector<StrongBinder>* released) {
  Node& node = it->second;
  const bool own = static_cast<bool>(node.local);
  if (node.timesSent != 0 || node.timesRecd != 0 || !node.queuedOneway.empty()) return false;
  if (!own && node.proxyIdentity != nullptr) return false;
  if (own) {
    addressOfLocal_.erase(node.local.get());
    released->push_back(std::move(node.local));
  }
  nodes_.erase(it);
  return nodes_.empty();
}

binder_status_t RpcSession::binderEntering(uint64_t address, int32_t stability, StrongBinder* out) {
  const uint32_t options = addressOptions(address);
  if ((options & ~(kAddressCreated | kAddressForServer)) != 0 || (options & kAddressCreated) == 0) {
    return STATUS_BAD_VALUE;
  }
  if (!isDeclaredStability(stability)) return STATUS_BAD_TYPE;
  std::unique_lock<std::mutex> lock(mutex_);
  if (terminated_) return STATUS_DEAD_OBJECT;
  auto it = nodes_.find(address);
  if (isOwnAddress(address)) {
    // Our own object, back home: acknowledge the reference its sender counted.
    if (it == nodes_.end() || !it->second.local) return STATUS_BAD_VALUE;
    it->second.timesRecd += 1;
    *out = it->second.local;
    lock.unlock();
    sendDecStrong(address);
    return STATUS_OK;
  }
  if (it != nodes_.end()) {
    if (StrongBinder proxy = it->second.proxy.promote()) {
      if (proxy->declaredStability() != stability) return STATUS_BAD_TYPE;
      it->second.timesRecd += 1;
      *out = std::move(proxy);
      return STATUS_OK;
    }
  } else {
    it = nodes_.emplace(address, Node()).first;
  }
  // The first proxy of the address (or the next, while the last one is being destroyed).
  StrongBinder proxy = StrongBinder::adopt(new RpcBinder(shared_from_this(), address, stability));
  it->second.proxy = binder_host::WeakBinder(proxy.get());
  it->second.proxyIdentity = proxy.get();
  it->second.timesRecd += 1;
  everHadNodes_ = true;
  *out = std::move(proxy);
  return STATUS_OK;
}

void RpcSession::proxyGone(const AIBinder* proxy, uint64_t address) {
  uint32_t amount = 0;
  bool emptied = false;
  std::vector<StrongBinder> released;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodes_.find(address);
    if (terminated_ || it == nodes_.end() || it->second.proxyIdentity != proxy) return;
    it->second.proxyIdentity = nullptr;
    it->second.proxy = binder_host::WeakBinder();
    amount = static_cast<uint32_t>(it->second.timesRecd);
    it->second.timesRecd = 0;
    emptied = eraseIfUnused(it, &released);
  }
  // The table emptied before the decrement would go: the session just ends, as the platform's.
  if (emptied) {
    terminate("the last object of the session was released");
    return;
  }
  if (amount == 0) return;
  const Picked picked = pickConnection(Use::kRefcount);
  if (picked.connection == nullptr) return;
  if (!picked.connection->send(encodeDecStrong({address, amount}))) {
    releaseConnection(picked);
    terminate("a write failed");
    return;
  }
  releaseConnection(picked);
}

void RpcSession::sendDecStrong(uint64_t address) {
  uint32_t amount = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodes_.find(address);
    if (terminated_ || it == nodes_.end() || it->second.timesRecd == 0) return;
    amount = static_cast<uint32_t>(it->second.timesRecd);
    it->second.timesRecd = 0;
  }
  const Picked picked = pickConnection(Use::kRefcount);
  if (picked.connection == nullptr) return;
  const bool sent = picked.connection->send(encodeDecStrong({address, amount}));
  releaseConnection(picked);
  if (!sent) terminate("a write failed");
}

void RpcSession::applyDecStrong(const DecStrong& decStrong) {
  std::vector<StrongBinder> released;
  bool emptied = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodes_.find(decStrong.address);
    // Unknown, or more than was sent: ignored, as the platform does.
    if (it == nodes_.end() || decStrong.amount > it->second.timesSent) return;
    it->second.timesSent -= decStrong.amount;
    // Unpinned outside the lock: a proxy that goes with it releases itself (proxyGone).
    if (it->second.timesSent == 0) released.push_back(std::move(it->second.proxyPin));
    emptied = eraseIfUnused(it, &released);
  }
  if (emptied) terminate("the last object of the session was released");
}

binder_status_t RpcSession::flatten(const AParcel& parcel, std::vector<uint8_t>* bytes,
                                    std::vector<uint32_t>* fdOffsets, std::vector<int>* fds) {
  const bool rpcLayout = parcel.wireFormat() == binder_host::WireFormat::kRpc;
  if (!rpcLayout && (!parcel.objects().empty() || !parcel.descriptors().empty())) {
    return STATUS_BAD_VALUE;  // laid out for the host transport
  }
  if (!parcel.descriptors().empty()) {
    if (settings_.fdMode != FdMode::kUnix) return STATUS_FDS_NOT_ALLOWED;
    if (parcel.descriptors().size() > binder_base::kMaxDescriptorsPerSend) {
      return STATUS_FDS_NOT_ALLOWED;
    }
  }
  // Objects this session cannot name are refused before anything is counted.
  for (const binder_host::ParcelObject& object : parcel.objects()) {
    const auto* proxy = dynamic_cast<const RpcBinder*>(object.binder.get());
    if (proxy != nullptr ? proxy->session().get() != this : object.binder->isRemote()) {
      return STATUS_INVALID_OPERATION;
    }
  }
  bytes->assign(parcel.data(), parcel.data() + parcel.dataSize());
  for (size_t i = 0; i < parcel.descriptors().size(); ++i) {
    const binder_host::ParcelDescriptor& descriptor = parcel.descriptors()[i];
    put32At(bytes, descriptor.offset + 4, static_cast<uint32_t>(i));
    fdOffsets->push_back(static_cast<uint32_t>(descriptor.offset));
    fds->push_back(descriptor.fd.get());
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (terminated_) return STATUS_DEAD_OBJECT;
  for (const binder_host::ParcelObject& object : parcel.objects()) {
    uint64_t address = 0;
    if (const auto* proxy = dynamic_cast<const RpcBinder*>(object.binder.get())) {
      address = proxy->address();
      nodes_[address].proxyPin = object.binder;
    } else if (auto known = addressOfLocal_.find(object.binder.get());
               known != addressOfLocal_.end()) {
      address = known->second;
    } else {
      address = makeAddress(settings_.isServer, nextId_++);
      addressOfLocal_.emplace(object.binder.get(), address);
      nodes_[address].local = object.binder;
      everHadNodes_ = true;
    }
    nodes_[address].timesSent += 1;
    put64At(bytes, object.offset + 4, address);
  }
  return STATUS_OK;
}

binder_status_t RpcSession::unflatten(std::vector<uint8_t> bytes,
                                      const std::vector<uint32_t>& fdOffsets,
                                      std::vector<UniqueFd> fds, AParcel* out) {
  if (fdOffsets.size() != fds.size()) return STATUS_BAD_VALUE;
  if (!fds.empty() && settings_.fdMode != FdMode::kUnix) return STATUS_BAD_VALUE;
  std::vector<binder_host::ParcelDescriptor> descriptors;
  std::vector<bool> used(fds.size(), false);
  for (uint32_t offset : fdOffsets) {
    if (offset > bytes.size() || bytes.size() - offset < 8) return STATUS_BAD_VALUE;
    const uint32_t index = get32At(bytes, offset + 4);
    if (index >= fds.size() || used[index]) return STATUS_BAD_VALUE;
    used[index] = true;
    descriptors.push_back({offset, std::move(fds[index])});
  }
  std::sort(descriptors.begin(), descriptors.end(),
            [](const auto& a, const auto& b) { return a.offset < b.offset; });
  out->setWireFormat(binder_host::WireFormat::kRpc, shared_from_this());
  return out->adopt(binder_base::ParcelBytes(bytes.begin(), bytes.end()), {},
                    std::move(descriptors));
}

// =================================================================================================
// Session: calls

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
    std::lock_guard<std::mutex> lock(mutex_);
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
    std::lock_guard<std::mutex> lock(mutex_);
    bool awaitingAcknowledgement = false;
    for (const auto& [address, node] : nodes_)
      awaitingAcknowledgement |= node.proxyPin.get() != nullptr;
    if (!awaitingAcknowledgement || terminated_) return;
    for (const std::shared_ptr<RpcConnection>& connection : outgoing_) {
      if (connection->holder != std::thread::id()) continue;
      connection->holder = std::this_thread::get_id();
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
  for (;;) {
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
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = nodes_.find(transaction.address);
    if (it != nodes_.end() && it->second.local) {
      Node& node = it->second;
      node.timesRecd += 1;
      target = node.local;
      if (oneway && transaction.asyncNumber != node.asyncExecuted) {
        // Numbers already run, a duplicate, or too many waiting: the peer broke the order.
        // Held calls draw on the transport's shared budget of buffered bytes.
        if (transaction.asyncNumber < node.asyncExecuted ||
            node.queuedOneway.count(transaction.asyncNumber) != 0 ||
            node.queuedOneway.size() >= kMaxQueuedOneway ||
            !binder_base::BufferBudget::instance().take(transaction.parcel.size())) {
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
    terminate(oneway ? "oneway calls out of order" : "a transaction to an address never sent");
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
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = nodes_.find(address);
      if (it == nodes_.end()) return !terminated_;
      Node& node = it->second;
      node.asyncExecuted += 1;
      auto queued = node.queuedOneway.find(node.asyncExecuted);
      if (queued == node.queuedOneway.end()) return true;
      next = std::move(queued->second);
      node.queuedOneway.erase(queued);
      binder_base::BufferBudget::instance().give(next.parcel.size());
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
    status = target->transact(transaction.code, &request, &reply,
                              static_cast<binder_flags_t>(transaction.flags));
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

// =================================================================================================
// Proxies

RpcBinder::RpcBinder(std::shared_ptr<RpcSession> session, uint64_t address, int32_t stability)
    : AIBinder(nullptr), session_(std::move(session)), address_(address) {
  setStability(stability);
}

RpcBinder::~RpcBinder() {
  session_->proxyGone(this, address_);
  deathLinks_.unlinkAll(this);
}

std::string RpcBinder::interfaceDescriptor() const {
  std::lock_guard<std::mutex> lock(descriptorMutex_);
  return descriptor_;
}

binder_status_t RpcBinder::transact(transaction_code_t code, AParcel* request, AParcel* reply,
                                    binder_flags_t flags) {
  return session_->transact(address_, code, *request, reply, flags);
}

bool RpcBinder::isAlive() const { return !session_->terminated(); }

binder_status_t RpcBinder::ping() {
  AParcel request;
  AParcel reply;
  return session_->transact(address_, binder_host::kPingTransaction, request, &reply, 0);
}

binder_status_t RpcBinder::linkToDeath(AIBinder_DeathRecipient* recipient, void* cookie) {
  if (recipient == nullptr) return STATUS_UNEXPECTED_NULL;
  if (session_->settings().maxIncomingThreads == 0) return STATUS_INVALID_OPERATION;
  if (session_->terminated()) return STATUS_DEAD_OBJECT;
  return deathLinks_.link(this, recipient, cookie);
}

binder_status_t RpcBinder::unlinkToDeath(AIBinder_DeathRecipient* recipient, void* cookie) {
  if (recipient == nullptr) return STATUS_UNEXPECTED_NULL;
  return deathLinks_.unlink(this, recipient, cookie);
}

binder_status_t RpcBinder::dump(int fd, const char** args, uint32_t numArgs) {
  AParcel request;
  request.setWireFormat(binder_host::WireFormat::kRpc);
  if (binder_status_t status = binder_host::writeDumpRequest(&request, fd, args, numArgs);
      status != STATUS_OK) {
    return status;
  }
  AParcel reply;
  return session_->transact(address_, binder_host::kDumpTransaction, request, &reply, 0);
}

bool RpcBinder::canAssociate(const AIBinder_Class* clazz) const {
  std::string descriptor = interfaceDescriptor();
  if (descriptor.empty()) {
    AParcel request;
    AParcel reply;
    bool isNull = false;
    if (session_->transact(address_, binder_host::kInterfaceTransaction, request, &reply, 0) ==
            STATUS_OK &&
        binder_host::readString16(&reply, &descriptor, &isNull) == STATUS_OK && !isNull) {
      std::lock_guard<std::mutex> lock(descriptorMutex_);
      if (descriptor_.empty()) descriptor_ = descriptor;
    }
  }
  return !descriptor.empty() && descriptor == clazz->descriptor;
}

// =================================================================================================
// Client setup

namespace {

std::vector<uint8_t> connectionOpening(const ClientSettings& settings,
                                       const std::vector<uint8_t>& sessionId, bool incoming) {
  ConnectionHeader header;
  header.options = incoming ? kOptionIncoming : 0;
  header.fdMode = settings.fdMode;
  header.sessionId = sessionId;
  std::vector<uint8_t> bytes = encodeConnectionHeader(header);
  // The side that calls on a connection opens it with "cci".
  if (!incoming) {
    const std::vector<uint8_t> init = encodeConnectionInit();
    bytes.insert(bytes.end(), init.begin(), init.end());
  }
  return bytes;
}

}  // namespace

StrongBinder setupClientSession(const ClientSettings& settings, ConnectionSource* source) {
  SessionSettings sessionSettings;
  sessionSettings.isServer = false;
  sessionSettings.fdMode = settings.fdMode;
  sessionSettings.maxIncomingThreads = settings.maxIncomingThreads;
  auto session = std::make_shared<RpcSession>(sessionSettings);
  auto fail = [&](const char* why) {
    session->terminate(why);
    return StrongBinder();
  };
  const int handshakeMs = binder_base::transportLimits().handshake_timeout_ms;

  UniqueFd fd = source->connect();
  if (!fd) return StrongBinder();
  auto first = std::make_shared<RpcConnection>(std::move(fd), true);
  if (!first->send(connectionOpening(settings, {}, false))) return fail("a write failed");
  uint8_t response[kNewSessionResponseSize];
  uint32_t version = 0;
  if (!first->readSetup(response, sizeof(response), handshakeMs) ||
      !decodeNewSessionResponse(response, &version)) {
    return fail("the server refused the session");
  }
  if (!session->addOutgoing(first)) return fail("setup");

  AParcel none;
  AParcel maxThreadsReply;
  int32_t serverThreads = 0;
  if (session->transact(0, kGetMaxThreads, none, &maxThreadsReply, 0) != STATUS_OK ||
      AParcel_readInt32(&maxThreadsReply, &serverThreads) != STATUS_OK || serverThreads <= 0) {
    return fail("GET_MAX_THREADS failed");
  }
  AParcel idReply;
  int32_t idSize = 0;
  const uint8_t* id = nullptr;
  if (session->transact(0, kGetSessionId, none, &idReply, 0) != STATUS_OK ||
      AParcel_readInt32(&idReply, &idSize) != STATUS_OK || idSize != kSessionIdSize ||
      (id = idReply.readInPlace(kSessionIdSize)) == nullptr) {
    return fail("GET_SESSION_ID failed");
  }
  session->setSessionId(std::vector<uint8_t>(id, id + kSessionIdSize));

  const size_t outgoing = std::max<size_t>(
      1, std::min(static_cast<size_t>(serverThreads), settings.maxOutgoingConnections));
  for (size_t i = 1; i < outgoing; ++i) {
    UniqueFd more = source->connect();
    if (!more) return fail("a further connection could not be opened");
    auto connection = std::make_shared<RpcConnection>(std::move(more), true);
    if (!connection->send(connectionOpening(settings, session->sessionId(), false)) ||
        !session->addOutgoing(connection)) {
      return fail("a write failed");
    }
  }
  for (size_t i = 0; i < settings.maxIncomingThreads; ++i) {
    UniqueFd more = source->connect();
    if (!more) return fail("an incoming connection could not be opened");
    auto connection = std::make_shared<RpcConnection>(std::move(more), false);
    if (!connection->send(connectionOpening(settings, session->sessionId(), true)) ||
        !session->addIncoming(connection)) {
      return fail("a write failed");
    }
    // Waiting for the server's "cci" here (the platform's client reads it on the serving
    // thread) costs one round trip once, and makes sure the server can call back on it before
    // the root is asked for.
    uint8_t init[kConnectionInitSize];
    if (!connection->readSetup(init, sizeof(init), handshakeMs) || !isConnectionInit(init)) {
      return fail("an incoming connection did not start with cci");
    }
    std::thread([session, connection]() { session->serve(connection); }).detach();
  }

  AParcel rootReply;
  StrongBinder root;
  if (session->transact(0, kGetRoot, none, &rootReply, 0) != STATUS_OK ||
      rootReply.readBinder(&root) != STATUS_OK || !root) {
    return fail("GET_ROOT failed");
  }
  return root;
}

}  // namespace binder_rpc
