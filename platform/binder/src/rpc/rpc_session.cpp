// RpcSession: its connections, its end, and the objects it names with their reference counts
// (rpc_session.h). Calls and serving are in rpc_calls.cpp, a client's setup in
// rpc_client_setup.cpp.
#include "rpc/rpc_session.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "base/io.h"
#include "base/peer_limits.h"
#include "host_log.h"
#include "parcel_internal.h"

namespace binder_rpc {

using binder_base::UniqueFd;
using binder_host::ProxyBinder;
using binder_host::StrongBinder;

namespace {

// Overwrites four bytes in place, least significant first, so 0x01020304 is stored as 04 03 02 01.
// Nothing is appended, so the caller must pass an `at` with four bytes behind it.
void put32At(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
// The low half goes first, which keeps all eight bytes in least-significant-first order.
void put64At(std::vector<uint8_t>* bytes, size_t at, uint64_t value) {
  put32At(bytes, at, static_cast<uint32_t>(value));
  put32At(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}
// Copied with memcpy because `at` need not be aligned for a uint32_t. The bounds are the caller's
// to check, as unflatten does.
uint32_t get32At(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof(value));
  return value;
}

// Accepts exactly one of the three levels; binderEntering refuses any other value with
// STATUS_BAD_TYPE.
bool isDeclaredStability(int32_t stability) {
  return stability == binder_host::kStabilityVendor || stability == binder_host::kStabilitySystem ||
         stability == binder_host::kStabilityVintf;
}

}  // namespace

// =================================================================================================
// Session: connections

RpcSession::~RpcSession() = default;

// On refusal the connection is not stored and `*why`, if asked for, says which rule stopped it.
// The cap applies to a server alone; a client's outgoing list is not limited here.
bool RpcSession::addOutgoing(std::shared_ptr<RpcConnection> connection, const char** why) {
  binder_base::MutexLock lock(mutex_);
  if (terminated_) {
    if (why != nullptr) *why = "an RPC session that ended";
    return false;
  }
  if (settings_.isServer && outgoing_.size() >= kMaxServerCallConnections) {
    if (why != nullptr) *why = "an RPC connection for the server's calls beyond the session's cap";
    return false;
  }
  // The first connection of either direction fixes the peer's identity for the session's life. It
  // is read before the push_back, which moves the pointer away.
  if (outgoing_.empty() && incoming_.empty()) peer_ = connection->peer();
  outgoing_.push_back(std::move(connection));
  connectionFreed_.notify_all();
  return true;
}

bool RpcSession::addIncoming(std::shared_ptr<RpcConnection> connection) {
  binder_base::MutexLock lock(mutex_);
  // One incoming connection is accepted even when maxIncomingThreads is 0: the limit is then 1, so
  // the first is taken and the second refused.
  if (terminated_ || incoming_.size() >= std::max<size_t>(settings_.maxIncomingThreads, 1)) {
    return false;
  }
  if (outgoing_.empty() && incoming_.empty()) peer_ = connection->peer();
  incoming_.push_back(std::move(connection));
  return true;
}

bool RpcSession::terminated() const {
  binder_base::MutexLock lock(mutex_);
  return terminated_;
}

binder_host::CallingIdentity RpcSession::peerIdentity() const {
  binder_base::MutexLock lock(mutex_);
  return peer_;
}

binder_status_t RpcSession::linkToDeathAllowed() const {
  // Death is seen only by an incoming thread, as on a device.
  return settings_.maxIncomingThreads == 0 ? STATUS_INVALID_OPERATION : STATUS_OK;
}

size_t RpcSession::nodeCount() const {
  binder_base::MutexLock lock(mutex_);
  return nodes_.size();
}

// Works in two stages: under the lock it marks the end and takes the tables, then it closes
// sockets, returns budget and notifies proxies without the lock. Call it with mutex_ free, since
// it takes the mutex itself.
void RpcSession::terminate(const char* why) {
  std::vector<std::shared_ptr<RpcConnection>> connections;
  std::map<uint64_t, Node> nodes;
  binder_host::CallingIdentity peer{};
  {
    binder_base::MutexLock lock(mutex_);
    // Only the first caller does the work and has its reason logged; a later one returns at once.
    if (terminated_) return;
    terminated_ = true;
    peer = peer_;
    // The shared pointers are copied, so the connections stay alive while they are shut down
    // outside the lock.
    connections = outgoing_;
    connections.insert(connections.end(), incoming_.begin(), incoming_.end());
    // A moved-from map has unspecified contents, so it is cleared to make the table surely empty.
    nodes = std::move(nodes_);
    nodes_.clear();
    addressOfLocal_.clear();
    connectionFreed_.notify_all();
  }
  binder_host::hostLog("RPC binder session (%s side) with pid %d uid %u ended: %s",
                       settings_.isServer ? "server" : "client", static_cast<int>(peer.pid),
                       static_cast<unsigned>(peer.uid), why);
  for (const std::shared_ptr<RpcConnection>& connection : connections) {
    connection->shutdownSocket();
  }
  // Promoted before `nodes` is destroyed. A proxy that is already being destroyed does not promote
  // and is not notified.
  std::vector<StrongBinder> proxies;
  for (auto& [address, node] : nodes) {
    if (StrongBinder proxy = node.proxy.promote()) proxies.push_back(std::move(proxy));
    for (const auto& [number, queued] : node.queuedOneway) {
      // Queued oneway calls will not run any more, so what each one took from the shared budget is
      // returned.
      binder_base::BufferBudget::instance().give(queuedOnewayCost(queued));
    }
  }
  // Recipients run on a thread of their own, never on a caller's stack.
  if (!proxies.empty()) {
    // The thread owns the strong references, so the proxies outlive this call. If it drops the
    // last one, proxyGone finds the session terminated and returns without touching the table.
    std::thread([proxies = std::move(proxies)]() {
      for (const StrongBinder& proxy : proxies)
        static_cast<ProxyBinder*>(proxy.get())->notifyDied();
    }).detach();
  }
  // `nodes` goes here, releasing the objects held for the peer, outside the lock.
}

// =================================================================================================
// Session: objects

bool RpcSession::isOwnAddress(uint64_t address) const {
  // makeAddress is given the side that assigns the address, so an address is ours when its server
  // flag matches our side. With the flag set, it is a server's own object and, on a client, the
  // peer's.
  return ((addressOptions(address) & kAddressForServer) != 0) == settings_.isServer;
}

// False means either that the entry stayed or that it went and others remain. The caller must
// therefore not use `it` afterwards in either case.
bool RpcSession::eraseIfUnused(std::map<uint64_t, Node>::iterator it,
                               std::vector<StrongBinder>* released) {
  Node& node = it->second;
  const bool own = static_cast<bool>(node.local);
  // References in flight in either direction keep the entry, and so do oneway calls still waiting
  // for an earlier number.
  if (node.timesSent != 0 || node.timesRecd != 0 || !node.queuedOneway.empty()) return false;
  // A living proxy still needs its entry; proxyGone clears the identity before it calls this.
  if (!own && node.proxyIdentity != nullptr) return false;
  if (own) {
    // The map key is read from node.local, so this must come before the move that empties it.
    addressOfLocal_.erase(node.local.get());
    released->push_back(std::move(node.local));
  }
  nodes_.erase(it);
  return nodes_.empty();
}

// Turns an address read from a parcel into an object. An address of our side must already be in
// the table and gives back the local object; one of the peer's side gives its existing proxy or a
// new one. Each arrival counts one received reference, to be acknowledged later.
binder_status_t RpcSession::binderEntering(uint64_t address, int32_t stability, StrongBinder* out) {
  const uint32_t options = addressOptions(address);
  // The created bit must be set, and no option but it and the server bit may be.
  if ((options & ~(kAddressCreated | kAddressForServer)) != 0 || (options & kAddressCreated) == 0) {
    return STATUS_BAD_VALUE;
  }
  if (!isDeclaredStability(stability)) return STATUS_BAD_TYPE;
  // Declared before the lock, so that a refused proxy whose last other reference went meanwhile
  // is released after it (its destructor takes the lock, in proxyGone).
  StrongBinder existing;
  binder_base::MutexLock lock(mutex_);
  if (terminated_) return STATUS_DEAD_OBJECT;
  auto it = nodes_.find(address);
  if (isOwnAddress(address)) {
    // Our own object, back home: acknowledge the reference its sender counted.
    if (it == nodes_.end() || !it->second.local) return STATUS_BAD_VALUE;
    it->second.timesRecd += 1;
    *out = it->second.local;
    // sendDecStrong takes the mutex and writes to a socket, so the lock must go first. `*out`
    // already holds a strong reference, so the object survives even if the entry is erased
    // meanwhile.
    lock.unlock();
    sendDecStrong(address);
    return STATUS_OK;
  }
  if (it != nodes_.end()) {
    // Promotion fails when the last reference to the proxy is gone but proxyGone has not run yet;
    // the code below then makes a new proxy in the same entry.
    existing = it->second.proxy.promote();
    if (existing) {
      // An address keeps the stability it first came with while its proxy lives; a different one
      // is refused and not counted.
      if (existing->declaredStability() != stability) return STATUS_BAD_TYPE;
      it->second.timesRecd += 1;
      *out = std::move(existing);
      return STATUS_OK;
    }
  } else {
    it = nodes_.emplace(address, Node()).first;
  }
  // The first proxy of the address (or the next, while the last one is being destroyed).
  auto* created = new ProxyBinder(shared_from_this(), address, std::string());
  created->setStability(stability);
  StrongBinder proxy = StrongBinder::adopt(created);
  it->second.proxy = binder_host::WeakBinder(proxy.get());
  // The raw pointer only identifies the current proxy. When a new proxy replaces a dying one, the
  // count carries over: with 2 received before, it becomes 3, the old proxy's proxyGone sees
  // another identity and returns, and the new proxy later acknowledges all 3.
  it->second.proxyIdentity = proxy.get();
  it->second.timesRecd += 1;
  everHadNodes_ = true;
  *out = std::move(proxy);
  return STATUS_OK;
}

// Called when a proxy is destroyed. It takes the whole received count under the lock and sends it
// to the owner as a single decrement after unlocking.
void RpcSession::proxyGone(const ProxyBinder* proxy, uint64_t address) {
  uint32_t amount = 0;
  bool emptied = false;
  std::vector<StrongBinder> released;
  {
    binder_base::MutexLock lock(mutex_);
    auto it = nodes_.find(address);
    // Ignored if the session ended or a newer proxy has taken over the entry, since the count then
    // belongs to that one.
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

// The count is read and zeroed in one locked step, so no reference is acknowledged twice. If two
// threads each received one, the first may send 2 and the second then finds 0 and returns.
void RpcSession::sendDecStrong(uint64_t address) {
  uint32_t amount = 0;
  {
    binder_base::MutexLock lock(mutex_);
    auto it = nodes_.find(address);
    if (terminated_ || it == nodes_.end() || it->second.timesRecd == 0) return;
    amount = static_cast<uint32_t>(it->second.timesRecd);
    it->second.timesRecd = 0;
  }
  const Picked picked = pickConnection(Use::kRefcount);
  if (picked.connection == nullptr) return;
  // The result is kept so that the connection is released whether or not the write worked, and
  // before the session is ended.
  const bool sent = picked.connection->send(encodeDecStrong({address, amount}));
  releaseConnection(picked);
  if (!sent) terminate("a write failed");
}

void RpcSession::applyDecStrong(const DecStrong& decStrong) {
  // Declared outside the locked block, so what it collects is destroyed on return, when proxyGone
  // can take the mutex.
  std::vector<StrongBinder> released;
  bool emptied = false;
  {
    binder_base::MutexLock lock(mutex_);
    auto it = nodes_.find(decStrong.address);
    // Unknown, or more than was sent: ignored, as the platform does.
    if (it == nodes_.end() || decStrong.amount > it->second.timesSent) return;
    // With 3 sent, a decrement of 2 leaves 1 and the entry stays; the last one lets eraseIfUnused
    // drop it if nothing else holds it.
    it->second.timesSent -= decStrong.amount;
    // Unpinned outside the lock: a proxy that goes with it releases itself (proxyGone).
    if (it->second.timesSent == 0) released.push_back(std::move(it->second.proxyPin));
    emptied = eraseIfUnused(it, &released);
  }
  if (emptied) terminate("the last object of the session was released");
}

// Checks first, then copies the bytes, and only then counts references, so a refused parcel leaves
// the table as it was. `fds` gets borrowed descriptors: the parcel still owns them and must
// outlive the send.
binder_status_t RpcSession::flatten(const AParcel& parcel, std::vector<uint8_t>* bytes,
                                    std::vector<uint32_t>* fdOffsets, std::vector<int>* fds) {
  const bool rpcLayout = parcel.wireFormat() == binder_host::WireFormat::kRpc;
  // A parcel of another layout passes if it carries neither objects nor descriptors, as its bytes
  // then need no rewriting.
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
    const auto* proxy = dynamic_cast<const ProxyBinder*>(object.binder.get());
    // A proxy may go only to the session it came from, and any other remote binder is refused,
    // because this session has no address for it.
    if (proxy != nullptr ? proxy->channel() != this : object.binder->isRemote()) {
      return STATUS_INVALID_OPERATION;
    }
  }
  bytes->assign(parcel.data(), parcel.data() + parcel.dataSize());
  for (size_t i = 0; i < parcel.descriptors().size(); ++i) {
    const binder_host::ParcelDescriptor& descriptor = parcel.descriptors()[i];
    // The descriptor's position in `fds` is written 4 bytes past its offset, where unflatten reads
    // it on the other side.
    put32At(bytes, descriptor.offset + 4, static_cast<uint32_t>(i));
    fdOffsets->push_back(static_cast<uint32_t>(descriptor.offset));
    fds->push_back(descriptor.fd.get());
  }
  binder_base::MutexLock lock(mutex_);
  if (terminated_) return STATUS_DEAD_OBJECT;
  for (const binder_host::ParcelObject& object : parcel.objects()) {
    uint64_t address = 0;
    if (const auto* proxy = dynamic_cast<const ProxyBinder*>(object.binder.get())) {
      address = proxy->handle();
      // Pins the proxy until the owner's decrements bring timesSent to 0 in applyDecStrong.
      nodes_[address].proxyPin = object.binder;
    } else if (auto known = addressOfLocal_.find(object.binder.get());
               known != addressOfLocal_.end()) {
      address = known->second;
    } else {
      address = makeAddress(settings_.isServer, nextId_++);
      addressOfLocal_.emplace(object.binder.get(), address);
      // This strong reference also keeps the raw pointer used as key in addressOfLocal_ valid.
      nodes_[address].local = object.binder;
      everHadNodes_ = true;
    }
    // Counted per occurrence: an object written twice in a parcel gets one address but adds 2.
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
    // The first test keeps the subtraction from wrapping. In 20 bytes, offset 12 leaves 8 and
    // passes, while 13 leaves 7 and is refused.
    if (offset > bytes.size() || bytes.size() - offset < 8) return STATUS_BAD_VALUE;
    const uint32_t index = get32At(bytes, offset + 4);
    // Each descriptor may be claimed once. As the counts are equal, passing this for every offset
    // means that none is left over; a repeated offset reads the same index and fails.
    if (index >= fds.size() || used[index]) return STATUS_BAD_VALUE;
    used[index] = true;
    descriptors.push_back({offset, std::move(fds[index])});
  }
  // The peer may list offsets in any order; the parcel is given them ascending.
  std::sort(descriptors.begin(), descriptors.end(),
            [](const auto& a, const auto& b) { return a.offset < b.offset; });
  // The parcel gets this session as its resolver and an empty object list. shared_from_this
  // requires that the session is owned by a shared_ptr.
  out->setWireFormat(binder_host::WireFormat::kRpc, shared_from_this());
  return out->adopt(binder_base::ParcelBytes(bytes.begin(), bytes.end()), {},
                    std::move(descriptors));
}

}  // namespace binder_rpc
