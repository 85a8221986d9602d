// A connection's life (creation, the shared budget, death) and its calls: transact, lookup and
// replies, the wait for a reply, and running the transactions that came in. Its socket side
// (sending, reading, routing) is in connection_io.cpp, its object tables in
// connection_objects.cpp; what it asks of the pool and the process state goes through
// connection_host.h.
#include "connection.h"

#include <android/binder_host.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <utility>

#include "base/io.h"
#include "base/peer_limits.h"
#include "connection_host.h"
#include "handshake.h"
#include "holders.h"
#include "host_log.h"
#include "trace.h"

namespace binder_transport {

using binder_base::BufferBudget;
using binder_base::callTimeoutMs;
using binder_base::IoStatus;
using binder_base::kBinderSlotSize;
using binder_base::kFreeBufferedBytes;
using binder_base::kMaxSendPieces;
using binder_base::MutexLock;
using binder_base::sendAll;
using binder_base::transportLimits;
using binder_base::UniqueFd;
using binder_base::waitFor;

using binder_host::ParcelObject;
using binder_host::StrongBinder;

namespace {

// The incoming transactions this thread is running, innermost first: a two-way call this
// thread makes on the connection of one of them is nested in it, so the peer runs its own
// callbacks-into-us on the thread that waits for us.
struct IncomingScope;
thread_local IncomingScope* tInnermostIncoming = nullptr;

struct IncomingScope {
  IncomingScope(const Connection* connection, uint64_t transactionId)
      : connection(connection), transactionId(transactionId), outer(tInnermostIncoming) {
    tInnermostIncoming = this;
  }
  ~IncomingScope() { tInnermostIncoming = outer; }
  IncomingScope(const IncomingScope&) = delete;
  IncomingScope& operator=(const IncomingScope&) = delete;

  const Connection* connection;
  uint64_t transactionId;
  IncomingScope* outer;
};

// Socket buffers for the largest frame, so a transaction near the limit goes out in one call
// and a burst of oneway calls does not stall the sender. The kernel caps what it grants.
constexpr int kSocketBufferBytes = static_cast<int>(kMaxFramePayload + kFrameHeaderSize);

std::atomic<uint64_t> gNextConnectionId{1};

std::chrono::steady_clock::time_point deadlineIn(int timeoutMs) {
  return timeoutMs > 0 ? std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)
                       : std::chrono::steady_clock::time_point::max();
}

// Milliseconds left until `deadline` for poll: -1 for none, at least 1 while it has not passed.
int pollMsUntil(std::chrono::steady_clock::time_point deadline) {
  if (deadline == std::chrono::steady_clock::time_point::max()) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
  return left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left + 1, INT32_MAX));
}

}  // namespace

int64_t steadyNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// =================================================================================================
// Life

std::shared_ptr<Connection> Connection::create(UniqueFd fd, PeerCredentials peer, bool established,
                                               uint32_t peerOnewayRoom, FrameReader reader) {
  return std::shared_ptr<Connection>(
      new Connection(std::move(fd), peer, established, peerOnewayRoom, std::move(reader)));
}

Connection::Connection(UniqueFd fd, PeerCredentials peer, bool established, uint32_t peerOnewayRoom,
                       FrameReader reader)
    : fd_(std::move(fd)),
      peer_(peer),
      id_(gNextConnectionId.fetch_add(1)),
      createdAtMs_(steadyNowMs()),
      established_(established),
      peerOnewayRoom_(peerOnewayRoom),
      ownOnewayRoom_(ownOnewayRoom()),
      reader_(std::move(reader)) {
  // Blocking, so that a waiting caller blocks in recv itself; everything that must not wait
  // says MSG_DONTWAIT. (F_SETFL on a valid socket does not fail.)
  const int flags = ::fcntl(fd_.get(), F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0) {
    static_cast<void>(::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK));
  }
  // Best effort: with the default sizes a large frame only takes more than one call.
  static_cast<void>(::setsockopt(fd_.get(), SOL_SOCKET, SO_SNDBUF, &kSocketBufferBytes,
                                 sizeof kSocketBufferBytes));
  static_cast<void>(::setsockopt(fd_.get(), SOL_SOCKET, SO_RCVBUF, &kSocketBufferBytes,
                                 sizeof kSocketBufferBytes));
}

Connection::~Connection() { BufferBudget::instance().give(budgetDrawn_); }

bool Connection::established() const {
  MutexLock lock(mutex_);
  return established_;
}

bool Connection::rebalanceBudget() {
  const size_t held = readerHeldBytes_ + queuedIncomingBytes_;
  const size_t wanted = held > kFreeBufferedBytes ? held - kFreeBufferedBytes : 0;
  if (wanted < budgetDrawn_) {
    BufferBudget::instance().give(budgetDrawn_ - wanted);
  } else if (wanted > budgetDrawn_ && !BufferBudget::instance().take(wanted - budgetDrawn_)) {
    return false;
  }
  budgetDrawn_ = wanted;
  return true;
}

bool Connection::dead() const {
  MutexLock lock(mutex_);
  return dead_;
}

std::string Connection::killReason() const {
  MutexLock lock(mutex_);
  return killReason_;
}

bool Connection::checkAlive() {
  if (dead()) return false;
  short revents = 0;
  if (waitFor(fd_.get(), POLLRDHUP, 0, &revents) == IoStatus::kDone &&
      (revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
    kill("the peer closed the connection");
    return false;
  }
  return true;
}

bool Connection::markDead(const char* reason, std::vector<StrongBinder>* released,
                          std::vector<StrongBinder>* proxies,
                          std::deque<IncomingTransaction>* dropped) {
  if (dead_) return false;
  dead_ = true;
  killReason_ = reason;
  for (auto& [id, waiter] : waiters_) {
    if (!waiter.done) {
      waiter.done = true;
      waiter.status = STATUS_DEAD_OBJECT;
    }
    for (IncomingTransaction& nested : waiter.nested) dropped->push_back(std::move(nested));
    waiter.nested.clear();
  }
  for (auto& [id, node] : nodes_) {
    RemoteHolders::instance().remove(node.binder.get());
    released->push_back(std::move(node.binder));
  }
  nodes_.clear();
  nodeIds_.clear();
  for (auto& [id, entry] : proxies_) {
    if (StrongBinder proxy = entry.weak.promote()) proxies->push_back(std::move(proxy));
  }
  proxies_.clear();
  retiringProxies_.clear();
  for (auto& [id, waiter] : waiters_) waiter.wake.notify_one();
  roomChanged_.notify_all();
  return true;
}

void Connection::kill(const char* reason) {
  const std::shared_ptr<Connection> self = shared_from_this();
  std::vector<StrongBinder> released;
  std::vector<StrongBinder> proxies;
  std::deque<IncomingTransaction> dropped;
  bool watched = false;
  {
    MutexLock lock(mutex_);
    if (!markDead(reason, &released, &proxies, &dropped)) return;
    watched = poolServed_;
    armed_ = false;
  }
  binder_host::logConnectionDropped(peer_.pid, peer_.uid, reason);
  if (watched) connection_host::unwatch(fd_.get());
  // Wakes a reader blocked in recv and a writer waiting for buffer space; the descriptor itself
  // is closed only when the last reference goes, so it cannot be reused under their feet. It
  // fails only on a socket the peer's reset shut already.
  static_cast<void>(::shutdown(fd_.get(), SHUT_RDWR));
  connection_host::removeConnection(this, reason);
  // Death recipients and the release of our objects (their destruction callbacks) run on the
  // background thread: never on the stack of whoever noticed the death, never under a lock.
  auto leftovers = std::make_shared<std::tuple<std::vector<StrongBinder>, std::vector<StrongBinder>,
                                               std::deque<IncomingTransaction>>>(
      std::move(released), std::move(proxies), std::move(dropped));
  connection_host::postBackground([leftovers]() {
    for (StrongBinder& proxy : std::get<1>(*leftovers)) {
      static_cast<binder_host::ProxyBinder*>(proxy.get())->notifyDied();
    }
    std::get<2>(*leftovers).clear();
    std::get<1>(*leftovers).clear();
    std::get<0>(*leftovers).clear();
  });
}

binder_status_t Connection::reserveOnewayRoom(size_t bytes) {
  MutexLock lock(mutex_);
  // As on a device, a call larger than the whole room never fits.
  if (bytes > peerOnewayRoom_) return dead_ ? STATUS_DEAD_OBJECT : STATUS_FAILED_TRANSACTION;
  std::optional<std::chrono::steady_clock::time_point> deadline;  // set once the room is full
  for (;;) {
    if (dead_) return STATUS_DEAD_OBJECT;
    if (onewayInFlight_ + bytes <= peerOnewayRoom_) break;
    if (!deadline) {
      deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOnewayRoomWaitMs);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        *deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return STATUS_FAILED_TRANSACTION;
    if (!reading_) {
      readTurnAsCaller(static_cast<int>(left.count()));
    } else {
      lock.waitUntil(roomChanged_, *deadline);
    }
  }
  onewayInFlight_ += bytes;
  // Nobody else reads this socket: take in the credits that came, so they never pile up.
  if (!poolServed_ && !reading_ && onewayInFlight_ > peerOnewayRoom_ / 8) {
    readTurnAsCaller(/*waitMs=*/0);
  }
  return STATUS_OK;
}

uint64_t Connection::nestedInFor() const {
  for (const IncomingScope* scope = tInnermostIncoming; scope != nullptr; scope = scope->outer) {
    if (scope->connection == this) return scope->transactionId;
  }
  return 0;
}

binder_status_t Connection::transact(uint64_t target, uint32_t code, const AParcel& request,
                                     AParcel* reply, uint32_t flags) {
  if (request.dataSize() > kMaxParcelData) return STATUS_FAILED_TRANSACTION;
  if (dead()) return STATUS_DEAD_OBJECT;
  std::vector<WireObject> objects;
  const bool oneway = (flags & FLAG_ONEWAY) != 0;
  std::vector<int> descriptors;
  if (binder_status_t status =
          exportObjects(request, FrameKind::kTransaction, oneway, &objects, &descriptors);
      status != STATUS_OK) {
    return status;
  }
  TransactionFrame header;
  header.target = target;
  header.code = code;
  header.flags = flags;
  header.nestedIn = oneway ? 0 : nestedInFor();

  // A oneway call gets no reply: nothing is set up to wait for one (a Waiter's queue and
  // condition variable are most of what a small oneway call would otherwise cost).
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  if (!oneway) deadline = deadlineIn(callTimeoutMs());
  OutgoingFrame frame;
  {
    MutexLock lock(mutex_);
    if (dead_) return STATUS_DEAD_OBJECT;
    header.transactionId = nextTransactionId_++;
    // The sizes were checked above; a frame that still does not fit is refused all the same.
    if (!buildTransaction(header, ParcelView{request.data(), request.dataSize(), &objects},
                          &frame)) {
      return STATUS_FAILED_TRANSACTION;
    }
    // Registered before the frame leaves, since the reply may come back at once.
    if (!oneway) waiters_.try_emplace(header.transactionId).first->second.deadline = deadline;
  }
  const bool mayJoin = oneway && descriptors.empty();
  frame.setDescriptors(std::move(descriptors));
  const binder_status_t sent = sendFrame(frame, mayJoin);
  if (oneway) return sent;
  // A failed send has killed the connection, which ends the wait with STATUS_DEAD_OBJECT.
  return awaitReply(header.transactionId, reply);
}

StrongBinder Connection::lookup(const std::string& instance) {
  if (instance.size() > kMaxInstanceNameLength) return StrongBinder();
  std::vector<uint8_t> frame;
  const auto deadline = handshakeDeadline();  // a lookup gives up as a handshake does
  uint64_t transactionId = 0;
  {
    MutexLock lock(mutex_);
    if (dead_) return StrongBinder();
    transactionId = nextTransactionId_++;
    if (!encodeLookup(transactionId, instance, &frame)) return StrongBinder();
    waiters_.try_emplace(transactionId).first->second.deadline = deadline;
  }
  sendOrKill(OutgoingFrame(std::move(frame)));  // a failure ends the wait below
  AParcel reply;
  if (awaitReply(transactionId, &reply) != STATUS_OK) return StrongBinder();
  StrongBinder binder;
  if (reply.readBinder(&binder) != STATUS_OK) return StrongBinder();
  return binder;
}

binder_status_t Connection::sendReply(uint64_t transactionId, binder_status_t status,
                                      const AParcel* reply) {
  std::vector<WireObject> objects;
  std::vector<int> descriptors;
  if (status == STATUS_OK && reply != nullptr) {
    if (reply->dataSize() > kMaxParcelData) {
      status = STATUS_FAILED_TRANSACTION;
    } else if (binder_status_t exported = exportObjects(*reply, FrameKind::kReply, /*oneway=*/false,
                                                        &objects, &descriptors);
               exported != STATUS_OK) {
      status = exported;
    }
  }
  if (status == STATUS_DEAD_OBJECT && dead()) return status;
  const bool withData = status == STATUS_OK && reply != nullptr;
  if (!withData) {
    objects.clear();
    descriptors.clear();
  }
  OutgoingFrame frame;
  const ParcelView parcel =
      withData ? ParcelView{reply->data(), reply->dataSize(), &objects} : ParcelView{};
  if (!buildReply(transactionId, status, parcel, &frame)) {
    // The sizes were checked above; the caller still gets an answer, the failure.
    OutgoingFrame failure;
    if (!buildReply(transactionId, STATUS_FAILED_TRANSACTION, ParcelView{}, &failure)) {
      return STATUS_FAILED_TRANSACTION;
    }
    return sendFrame(failure);
  }
  frame.setDescriptors(std::move(descriptors));
  return sendFrame(frame);
}

void Connection::sendOrKill(const OutgoingFrame& frame) {
  // A failed send has killed the connection, which ends every wait on it: nothing is left to do.
  static_cast<void>(sendFrame(frame));
}

void Connection::replyOrKill(uint64_t transactionId, binder_status_t status, const AParcel* reply) {
  // As sendOrKill: a reply that cannot go out has killed the connection, and the caller with it.
  static_cast<void>(sendReply(transactionId, status, reply));
}

// =================================================================================================
// Waiting

binder_status_t Connection::awaitReply(uint64_t transactionId, AParcel* reply) {
  std::deque<IncomingTransaction> leftovers;
  binder_base::ParcelBytes data;
  std::vector<ParcelObject> objects;
  std::vector<binder_host::ParcelDescriptor> descriptors;
  binder_status_t status = STATUS_OK;
  bool timedOutStuck = false;
  {
    MutexLock lock(mutex_);
    for (;;) {
      // Found again whenever the lock was let go (the entry stays until it is erased below).
      Waiter& waiter = waiterFor(transactionId);
      if (!waiter.nested.empty()) {
        IncomingTransaction nested = std::move(waiter.nested.front());
        waiter.nested.pop_front();
        lock.unlock();
        runIncoming(std::move(nested));
        lock.lock();
        continue;
      }
      if (waiter.done) break;
      const int waitMs = pollMsUntil(waiter.deadline);
      if (waitMs == 0) {
        // Timed out: a reply that comes later is discarded; a peer that leaves too many calls
        // unanswered is taken for stuck.
        waiter.done = true;
        waiter.status = STATUS_TIMED_OUT;
        abandoned_.insert(transactionId);
        timedOutStuck = abandoned_.size() > kMaxAbandonedCalls;
        break;
      }
      if (!reading_ && !dead_) {
        readTurnAsCaller(waitMs, transactionId);
        continue;
      }
      waiter.sleeping = true;
      if (waitMs < 0) {
        lock.wait(waiter.wake);
      } else {
        lock.waitUntil(waiter.wake, waiter.deadline);
      }
      waiter.sleeping = false;
    }
    Waiter& waiter = waiterFor(transactionId);
    status = waiter.status;
    data = std::move(waiter.data);
    objects = std::move(waiter.objects);
    descriptors = std::move(waiter.descriptors);
    leftovers = std::move(waiter.nested);
    waiters_.erase(transactionId);
  }
  if (timedOutStuck) kill("too many calls left unanswered");
  // Calls nested in this one that arrived after its reply (only a misbehaving peer does that)
  // are still served, by the pool.
  for (IncomingTransaction& nested : leftovers) {
    IncomingWork work;
    work.call = std::move(nested);
    connection_host::post(std::move(work));
  }
  if (status != STATUS_OK) return status;
  return reply->adopt(std::move(data), std::move(objects), std::move(descriptors));
}

Connection::Waiter& Connection::waiterFor(uint64_t transactionId) {
  return waiters_.find(transactionId)->second;
}

void Connection::readTurnAsCaller(int waitMs, uint64_t except) {
  reading_ = true;
  // No pool thread is to wake for the bytes this thread reads.
  if (armed_) {
    connection_host::disarm(fd_.get(), id_);
    armed_ = false;
  }
  // The caller's lock is let go while this thread reads, and held again before it returns.
  mutex_.unlock();
  ReadTurn turn;
  if (waitMs < 0) {
    readTurn(/*wait=*/true, &turn);
  } else if (waitFor(fd_.get(), POLLIN, waitMs) != IoStatus::kTimedOut) {
    readTurn(/*wait=*/false, &turn);
  }
  for (size_t i = 0; i < turn.work.size(); ++i) {
    connection_host::post(std::move(turn.work[i]));
  }
  turn.released.clear();  // on this thread, with no lock held
  mutex_.lock();
  reading_ = false;
  rearm();
  passReading(except);
}

// =================================================================================================
// Running incoming transactions

void runIncoming(IncomingTransaction t) {
  Connection& connection = *t.connection;
  if (t.queuedBytes > 0 || t.onewayCharge > 0) {
    connection.incomingStarted(t.queuedBytes, t.onewayCharge);
  }
  if (t.error != STATUS_OK) {
    if (!t.oneway()) connection.replyOrKill(t.transactionId, t.error, nullptr);
    return;
  }
  AParcel request;
  binder_status_t status =
      request.adopt(std::move(t.data), std::move(t.objects), std::move(t.descriptors));
  request.setTarget(t.target.get());
  AParcel reply;
  if (status == STATUS_OK) {
    const PeerCredentials& peer = connection.peer();
    // As a device's kernel reports it: no sender pid for a oneway call, only its uid.
    binder_host::ScopedCallingIdentity identity(
        binder_host::CallingIdentity{peer.uid, t.oneway() ? 0 : peer.pid});
    IncomingScope scope(&connection, t.transactionId);
    // --- wire trace (trace.h): the call as received and the reply as sent; user codes only --
    if (binder_host::tracing() && t.code <= LAST_CALL_TRANSACTION) {
      const binder_host::TracedCall traced(binder_host::TraceDirection::kIn, peer.pid,
                                           t.target->interfaceDescriptor(), t.code, t.flags,
                                           request.data(), request.dataSize());
      status = t.target->transact(t.code, &request, &reply, t.flags);
      if (!t.oneway()) traced.reply(status, reply.data(), reply.dataSize());
    } else {
      status = t.target->transact(t.code, &request, &reply, t.flags);
    }
    // --- end of wire trace ----------------------------------------------------------------
  }
  if (t.oneway()) return;
  connection.replyOrKill(t.transactionId, status, status == STATUS_OK ? &reply : nullptr);
}

}  // namespace binder_transport

void ABinderHost_setThreadCallTimeout(int32_t milliseconds) {
  binder_base::setThreadCallTimeoutMs(milliseconds);
}
