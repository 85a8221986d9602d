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

#include "handshake.h"
#include "holders.h"
#include "host_log.h"
#include "io.h"
#include "limits.h"
#include "process_state.h"
#include "thread_pool.h"
#include "trace.h"

namespace binder_transport {

using binder_host::ParcelObject;
using binder_host::StrongBinder;

namespace {

// The incoming transactions this thread is running, innermost first: a two-way call this
// thread makes on the connection of one of them is nested in it, so the peer runs its own
// callbacks-into-us on the thread that waits for us.
struct IncomingScope;
thread_local IncomingScope* tInnermostIncoming = nullptr;

struct IncomingScope {
  IncomingScope(const Connection* connection, uint64_t transaction_id)
      : connection(connection), transaction_id(transaction_id), outer(tInnermostIncoming) {
    tInnermostIncoming = this;
  }
  ~IncomingScope() { tInnermostIncoming = outer; }
  IncomingScope(const IncomingScope&) = delete;
  IncomingScope& operator=(const IncomingScope&) = delete;

  const Connection* connection;
  uint64_t transaction_id;
  IncomingScope* outer;
};

// Socket buffers for the largest frame, so a transaction near the limit goes out in one call
// and a burst of oneway calls does not stall the sender. The kernel caps what it grants.
constexpr int kSocketBufferBytes = static_cast<int>(kMaxFramePayload + kFrameHeaderSize);

std::atomic<uint64_t> gNextConnectionId{1};

// The calling thread's own call deadline (ABinderHost_setThreadCallTimeout); -1: not set.
thread_local int tCallTimeoutMs = -1;

int64_t steadyNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::chrono::steady_clock::time_point deadlineIn(int timeout_ms) {
  return timeout_ms > 0 ? std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms)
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

// Whether the object entries sit on whole, 4-aligned, increasing, non-overlapping slots.
[[nodiscard]] bool slotsWellFormed(size_t data_size, const std::vector<WireObject>& wire) {
  size_t free_from = 0;
  for (const WireObject& object : wire) {
    const size_t offset = object.offset;
    if (offset % 4 != 0 || offset < free_from || offset > data_size ||
        data_size - offset < kBinderSlotSize) {
      return false;
    }
    free_from = offset + kBinderSlotSize;
  }
  return true;
}

// Rewrites a received slot for the object now standing in it.
void rewriteSlot(uint8_t* slot, const AIBinder* binder) {
  binder_host::BinderSlot fields = binder_host::decodeBinderSlot(slot);
  fields.type =
      binder->isRemote() ? binder_host::kBinderTypeHandle : binder_host::kBinderTypeBinder;
  fields.flags = 0;
  fields.handle = 0;
  fields.cookie = 0;
  fields.stability = binder->stability();
  binder_host::encodeBinderSlot(fields, slot);
}

}  // namespace

// =================================================================================================
// Life

std::shared_ptr<Connection> Connection::create(UniqueFd fd, PeerCredentials peer, bool established,
                                               uint32_t peer_oneway_room, FrameReader reader) {
  return std::shared_ptr<Connection>(
      new Connection(std::move(fd), peer, established, peer_oneway_room, std::move(reader)));
}

Connection::Connection(UniqueFd fd, PeerCredentials peer, bool established,
                       uint32_t peer_oneway_room, FrameReader reader)
    : fd_(std::move(fd)),
      peer_(peer),
      id_(gNextConnectionId.fetch_add(1)),
      created_at_ms_(steadyNowMs()),
      established_(established),
      peer_oneway_room_(peer_oneway_room),
      own_oneway_room_(ownOnewayRoom()),
      reader_(std::move(reader)) {
  // Blocking, so that a waiting caller blocks in recv itself; everything that must not wait
  // says MSG_DONTWAIT.
  const int flags = ::fcntl(fd_.get(), F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0) ::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK);
  ::setsockopt(fd_.get(), SOL_SOCKET, SO_SNDBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
  ::setsockopt(fd_.get(), SOL_SOCKET, SO_RCVBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
}

Connection::~Connection() { BufferBudget::instance().give(budget_drawn_); }

int callTimeoutMs() {
  return tCallTimeoutMs >= 0 ? tCallTimeoutMs : transportLimits().call_timeout_ms;
}

bool Connection::established() const {
  std::lock_guard<std::mutex> lock(mu_);
  return established_;
}

bool Connection::rebalanceBudgetLocked() {
  const size_t held = reader_held_bytes_ + queued_incoming_bytes_;
  const size_t wanted = held > kFreeBufferedBytes ? held - kFreeBufferedBytes : 0;
  if (wanted < budget_drawn_) {
    BufferBudget::instance().give(budget_drawn_ - wanted);
  } else if (wanted > budget_drawn_ && !BufferBudget::instance().take(wanted - budget_drawn_)) {
    return false;
  }
  budget_drawn_ = wanted;
  return true;
}

bool Connection::dead() const {
  std::lock_guard<std::mutex> lock(mu_);
  return dead_;
}

std::string Connection::killReason() const {
  std::lock_guard<std::mutex> lock(mu_);
  return kill_reason_;
}

void Connection::countObjects(size_t* nodes, size_t* proxies) const {
  std::lock_guard<std::mutex> lock(mu_);
  *nodes += nodes_.size();
  *proxies += proxies_.size();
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

bool Connection::markDeadLocked(const char* reason, std::vector<StrongBinder>* released,
                                std::vector<StrongBinder>* proxies,
                                std::deque<IncomingTransaction>* dropped) {
  if (dead_) return false;
  dead_ = true;
  kill_reason_ = reason;
  for (auto& [id, waiter] : waiters_) {
    if (!waiter->done) {
      waiter->done = true;
      waiter->status = STATUS_DEAD_OBJECT;
    }
    for (IncomingTransaction& nested : waiter->nested) dropped->push_back(std::move(nested));
    waiter->nested.clear();
  }
  for (auto& [id, node] : nodes_) {
    RemoteHolders::instance().remove(node.binder.get());
    released->push_back(std::move(node.binder));
  }
  nodes_.clear();
  node_ids_.clear();
  for (auto& [id, entry] : proxies_) {
    if (StrongBinder proxy = entry.weak.promote()) proxies->push_back(std::move(proxy));
  }
  proxies_.clear();
  retiring_proxies_.clear();
  for (auto& [id, waiter] : waiters_) waiter->wake.notify_one();
  room_changed_.notify_all();
  return true;
}

void Connection::kill(const char* reason) {
  const std::shared_ptr<Connection> self = shared_from_this();
  std::vector<StrongBinder> released;
  std::vector<StrongBinder> proxies;
  std::deque<IncomingTransaction> dropped;
  bool watched = false;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (!markDeadLocked(reason, &released, &proxies, &dropped)) return;
    watched = pool_served_;
    armed_ = false;
  }
  binder_host::logConnectionDropped(peer_.pid, peer_.uid, reason);
  if (watched) ThreadPool::instance().unwatch(fd_.get());
  // Wakes a reader blocked in recv and a writer waiting for buffer space; the descriptor itself
  // is closed only when the last reference goes, so it cannot be reused under their feet.
  ::shutdown(fd_.get(), SHUT_RDWR);
  ProcessState::instance().removeConnection(this, reason);
  // Death recipients and the release of our objects (their destruction callbacks) run on the
  // background thread: never on the stack of whoever noticed the death, never under a lock.
  auto leftovers = std::make_shared<std::tuple<std::vector<StrongBinder>, std::vector<StrongBinder>,
                                               std::deque<IncomingTransaction>>>(
      std::move(released), std::move(proxies), std::move(dropped));
  ThreadPool::instance().postBackground([leftovers]() {
    for (StrongBinder& proxy : std::get<1>(*leftovers)) {
      static_cast<binder_host::ProxyBinder*>(proxy.get())->notifyDied();
    }
    std::get<2>(*leftovers).clear();
    std::get<1>(*leftovers).clear();
    std::get<0>(*leftovers).clear();
  });
}

// =================================================================================================
// Sending

namespace {

const char* writeFailure(IoStatus sent) {
  return sent == IoStatus::kTimedOut ? "a write stalled: the peer stopped reading"
                                     : "a write failed";
}

}  // namespace

binder_status_t Connection::sendFrame(const OutgoingFrame& frame, bool may_join) {
  if (may_join) return sendJoined(frame);
  IoStatus sent = IoStatus::kDone;
  IoStatus joined = IoStatus::kDone;
  {
    std::lock_guard<std::mutex> lock(write_mu_);
    sent = sendAll(fd_.get(), frame.pieces(), frame.pieceCount(), kWriteStallMs,
                   frame.descriptors().data(), frame.descriptors().size());
    sends_made_.fetch_add(1, std::memory_order_relaxed);
    // Oneway frames that queued while this one went.
    if (sent == IoStatus::kDone) joined = sendJoinedBatchLocked();
  }
  // A frame cut short leaves the stream unusable.
  if (sent != IoStatus::kDone || joined != IoStatus::kDone) {
    kill(writeFailure(sent != IoStatus::kDone ? sent : joined));
  }
  afterWrite();
  return sent == IoStatus::kDone ? STATUS_OK : STATUS_DEAD_OBJECT;
}

binder_status_t Connection::sendJoined(const OutgoingFrame& frame) {
  JoinedFrame mine;
  mine.pieces = frame.pieces();
  mine.piece_count = frame.pieceCount();
  mine.bytes = frame.size();
  std::unique_lock<std::mutex> queue(joined_mu_);
  joined_.push_back(&mine);
  joined_pending_.store(true);
  // Queued (and flagged) before the write lock is tried: a holder that lets it go after this
  // sees the frame and hands it the turn.
  for (;;) {
    queue.unlock();
    if (write_mu_.try_lock()) {
      const IoStatus sent = sendJoinedBatchLocked();
      write_mu_.unlock();
      if (sent != IoStatus::kDone) kill(writeFailure(sent));
      afterWrite();
    }
    queue.lock();
    mine.wake.wait(queue, [&] { return mine.done || mine.turn; });
    if (mine.done) return mine.status;
    mine.turn = false;
  }
}

IoStatus Connection::sendJoinedBatchLocked() {
  if (!joined_pending_.load()) return IoStatus::kDone;
  iovec pieces[kMaxSendPieces];
  JoinedFrame* batch[kMaxSendPieces];
  size_t piece_count = 0;
  size_t frames = 0;
  size_t bytes = 0;
  {
    std::lock_guard<std::mutex> queue(joined_mu_);
    while (!joined_.empty()) {
      JoinedFrame* next = joined_.front();
      if (frames > 0 && (piece_count + next->piece_count > kMaxSendPieces ||
                         bytes + next->bytes > kMaxJoinedBytes)) {
        break;
      }
      std::copy(next->pieces, next->pieces + next->piece_count, pieces + piece_count);
      piece_count += next->piece_count;
      if (frames > 0) bytes += next->bytes;
      batch[frames++] = next;
      joined_.pop_front();
    }
    joined_pending_.store(!joined_.empty());
  }
  if (frames == 0) return IoStatus::kDone;
  const IoStatus sent = sendAll(fd_.get(), pieces, piece_count, kWriteStallMs);
  sends_made_.fetch_add(1, std::memory_order_relaxed);
  // Released under the queue's lock: a caller cannot return, and take its frame away, before
  // it is told.
  std::lock_guard<std::mutex> queue(joined_mu_);
  for (size_t i = 0; i < frames; ++i) {
    batch[i]->done = true;
    batch[i]->status = sent == IoStatus::kDone ? STATUS_OK : STATUS_DEAD_OBJECT;
    batch[i]->wake.notify_one();
  }
  return sent;
}

void Connection::afterWrite() {
  flushAnswers();
  handJoinedTurn();
}

void Connection::handJoinedTurn() {
  if (!joined_pending_.load()) return;
  std::lock_guard<std::mutex> queue(joined_mu_);
  if (joined_.empty()) return;
  joined_.front()->turn = true;
  joined_.front()->wake.notify_one();
}

size_t Connection::framesWaitingToJoin() const {
  std::lock_guard<std::mutex> queue(joined_mu_);
  return joined_.size();
}

void Connection::sendAnswerAtOnce(std::vector<uint8_t> frame) {
  {
    std::lock_guard<std::mutex> lock(answers_mu_);
    answers_.push_back(std::move(frame));
    answers_pending_.store(true);
  }
  afterWrite();
}

void Connection::flushAnswers() {
  // Whoever holds the write lock flushes after it lets go: an answer queued meanwhile is never
  // left behind (it is queued, and flagged, before its writer tries the lock).
  if (!answers_pending_.load()) return;
  for (;;) {
    std::unique_lock<std::mutex> write(write_mu_, std::try_to_lock);
    if (!write.owns_lock()) return;
    bool stuck = false;
    for (;;) {
      std::vector<uint8_t> frame;
      {
        std::lock_guard<std::mutex> lock(answers_mu_);
        if (answers_.empty()) break;
        frame = std::move(answers_.front());
        answers_.pop_front();
        answers_pending_.store(!answers_.empty());
      }
      if (!stuck && !sendAtOnce(fd_.get(), frame)) stuck = true;
    }
    write.unlock();
    if (stuck) {
      kill("a peer with no room for its lookup answers");
      return;
    }
    std::lock_guard<std::mutex> lock(answers_mu_);
    if (answers_.empty()) return;
  }
}

binder_status_t Connection::exportObjects(const AParcel& parcel, FrameKind kind, bool oneway,
                                          std::vector<WireObject>* out,
                                          std::vector<int>* descriptors) {
  const std::vector<ParcelObject>& objects = parcel.objects();
  const std::vector<binder_host::ParcelDescriptor>& parcel_descriptors = parcel.descriptors();
  if (parcel_descriptors.size() > kMaxDescriptorsPerFrame) {
    return STATUS_FDS_NOT_ALLOWED;
  }
  out->assign(objects.size(), WireObject{});
  descriptors->clear();
  if (!parcel_descriptors.empty()) {
    // Descriptor entries join the table in slot order; `objects` keep their indices below.
    std::vector<WireObject> merged;
    merged.reserve(objects.size() + parcel_descriptors.size());
    size_t o = 0;
    for (const binder_host::ParcelDescriptor& d : parcel_descriptors) {
      for (; o < objects.size() && objects[o].offset < d.offset; ++o) merged.emplace_back();
      WireObject wire;
      wire.offset = static_cast<uint32_t>(d.offset);
      wire.owner = ObjectOwner::kFileDescriptor;
      merged.push_back(std::move(wire));
      descriptors->push_back(d.fd.get());
    }
    for (; o < objects.size(); ++o) merged.emplace_back();
    out->swap(merged);
  }
  // {index in objects, index in *out} of entries that register a node of ours.
  std::vector<std::pair<size_t, size_t>> sent_nodes;
  size_t entry = 0;
  for (size_t i = 0; i < objects.size(); ++i, ++entry) {
    while ((*out)[entry].owner == ObjectOwner::kFileDescriptor) ++entry;
    const AIBinder* binder = objects[i].binder.get();
    WireObject& wire = (*out)[entry];
    wire.offset = static_cast<uint32_t>(objects[i].offset);
    const auto* proxy = dynamic_cast<const binder_host::ProxyBinder*>(binder);
    if (proxy != nullptr && proxy->channel() == this) {
      wire.owner = ObjectOwner::kReceiverNode;  // the peer's own object, going home
      wire.node_id = proxy->handle();
      continue;
    }
    wire.owner = ObjectOwner::kSenderNode;
    wire.descriptor = binder->interfaceDescriptor();
    sent_nodes.emplace_back(i, entry);
  }
  const bool fits = kind == FrameKind::kTransaction ? transactionFits(parcel.dataSize(), *out)
                                                    : replyFits(parcel.dataSize(), *out);
  if (!fits) return STATUS_FAILED_TRANSACTION;
  if (oneway) {
    const binder_status_t room = reserveOnewayRoom(transactionFrameSize(parcel.dataSize(), *out));
    if (room != STATUS_OK) return room;
  }

  // Nothing to count: the caller's own send finds a dead connection soon enough.
  if (sent_nodes.empty()) return STATUS_OK;
  std::lock_guard<std::mutex> lock(mu_);
  if (dead_) return STATUS_DEAD_OBJECT;
  for (const auto& [i, at] : sent_nodes) {
    AIBinder* binder = objects[i].binder.get();
    auto known = node_ids_.find(binder);
    uint64_t id = 0;
    if (known != node_ids_.end()) {
      id = known->second;
      ++nodes_[id].count;
    } else {
      id = next_node_id_++;
      nodes_.emplace(id, Node{StrongBinder::retain(binder), 1});
      node_ids_.emplace(binder, id);
      RemoteHolders::instance().add(binder);
    }
    (*out)[at].node_id = id;
  }
  return STATUS_OK;
}

binder_status_t Connection::reserveOnewayRoom(size_t bytes) {
  std::unique_lock<std::mutex> lock(mu_);
  // As on a device, a call larger than the whole room never fits.
  if (bytes > peer_oneway_room_) return dead_ ? STATUS_DEAD_OBJECT : STATUS_FAILED_TRANSACTION;
  std::optional<std::chrono::steady_clock::time_point> deadline;  // set once the room is full
  for (;;) {
    if (dead_) return STATUS_DEAD_OBJECT;
    if (oneway_in_flight_ + bytes <= peer_oneway_room_) break;
    if (!deadline) {
      deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOnewayRoomWaitMs);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        *deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return STATUS_FAILED_TRANSACTION;
    if (!reading_) {
      readTurnAsCaller(lock, static_cast<int>(left.count()));
    } else {
      room_changed_.wait_until(lock, *deadline);
    }
  }
  oneway_in_flight_ += bytes;
  // Nobody else reads this socket: take in the credits that came, so they never pile up.
  if (!pool_served_ && !reading_ && oneway_in_flight_ > peer_oneway_room_ / 8) {
    readTurnAsCaller(lock, /*wait_ms=*/0);
  }
  return STATUS_OK;
}

uint64_t Connection::nestedInFor() const {
  for (const IncomingScope* scope = tInnermostIncoming; scope != nullptr; scope = scope->outer) {
    if (scope->connection == this) return scope->transaction_id;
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
  header.nested_in = oneway ? 0 : nestedInFor();

  // A oneway call gets no reply: nothing is set up to wait for one (a Waiter's queue and
  // condition variable are most of what a small oneway call would otherwise cost).
  std::optional<Waiter> waiter;
  if (!oneway) waiter.emplace().deadline = deadlineIn(callTimeoutMs());
  OutgoingFrame frame;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (dead_) return STATUS_DEAD_OBJECT;
    header.transaction_id = next_transaction_id_++;
    // The sizes were checked above; a frame that still does not fit is refused all the same.
    if (!buildTransaction(header, ParcelView{request.data(), request.dataSize(), &objects},
                          &frame)) {
      return STATUS_FAILED_TRANSACTION;
    }
    // Registered before the frame leaves, since the reply may come back at once.
    if (waiter) {
      waiter->transaction_id = header.transaction_id;
      waiters_.emplace(header.transaction_id, &*waiter);
    }
  }
  const bool may_join = oneway && descriptors.empty();
  frame.setDescriptors(std::move(descriptors));
  const binder_status_t sent = sendFrame(frame, may_join);
  if (!waiter) return sent;
  return awaitReply(&*waiter, reply);
}

StrongBinder Connection::lookup(const std::string& instance) {
  if (instance.size() > kMaxInstanceNameLength) return StrongBinder();
  Waiter waiter;
  std::vector<uint8_t> frame;
  waiter.deadline = handshakeDeadline();  // a lookup gives up as a handshake does
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (dead_) return StrongBinder();
    waiter.transaction_id = next_transaction_id_++;
    if (!encodeLookup(waiter.transaction_id, instance, &frame)) return StrongBinder();
    waiters_.emplace(waiter.transaction_id, &waiter);
  }
  sendOrKill(OutgoingFrame(std::move(frame)));  // a failure ends the wait below
  AParcel reply;
  if (awaitReply(&waiter, &reply) != STATUS_OK) return StrongBinder();
  StrongBinder binder;
  if (reply.readBinder(&binder) != STATUS_OK) return StrongBinder();
  return binder;
}

binder_status_t Connection::sendReply(uint64_t transaction_id, binder_status_t status,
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
  const bool with_data = status == STATUS_OK && reply != nullptr;
  if (!with_data) {
    objects.clear();
    descriptors.clear();
  }
  OutgoingFrame frame;
  const ParcelView parcel =
      with_data ? ParcelView{reply->data(), reply->dataSize(), &objects} : ParcelView{};
  if (!buildReply(transaction_id, status, parcel, &frame)) {
    // The sizes were checked above; the caller still gets an answer, the failure.
    OutgoingFrame failure;
    if (!buildReply(transaction_id, STATUS_FAILED_TRANSACTION, ParcelView{}, &failure)) {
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

void Connection::replyOrKill(uint64_t transaction_id, binder_status_t status,
                             const AParcel* reply) {
  // As sendOrKill: a reply that cannot go out has killed the connection, and the caller with it.
  static_cast<void>(sendReply(transaction_id, status, reply));
}

// =================================================================================================
// Waiting

binder_status_t Connection::awaitReply(Waiter* waiter, AParcel* reply) {
  std::deque<IncomingTransaction> leftovers;
  binder_host::ParcelBytes data;
  std::vector<ParcelObject> objects;
  std::vector<binder_host::ParcelDescriptor> descriptors;
  binder_status_t status = STATUS_OK;
  bool timed_out_stuck = false;
  {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      if (!waiter->nested.empty()) {
        IncomingTransaction nested = std::move(waiter->nested.front());
        waiter->nested.pop_front();
        lock.unlock();
        runIncoming(std::move(nested));
        lock.lock();
        continue;
      }
      if (waiter->done) break;
      const int wait_ms = pollMsUntil(waiter->deadline);
      if (wait_ms == 0) {
        // Timed out: a reply that comes later is discarded; a peer that leaves too many calls
        // unanswered is taken for stuck.
        waiter->done = true;
        waiter->status = STATUS_TIMED_OUT;
        abandoned_.insert(waiter->transaction_id);
        timed_out_stuck = abandoned_.size() > kMaxAbandonedCalls;
        break;
      }
      if (!reading_ && !dead_) {
        readTurnAsCaller(lock, wait_ms, waiter);
        continue;
      }
      waiter->sleeping = true;
      if (wait_ms < 0) {
        waiter->wake.wait(lock);
      } else {
        waiter->wake.wait_until(lock, waiter->deadline);
      }
      waiter->sleeping = false;
    }
    waiters_.erase(waiter->transaction_id);
    status = waiter->status;
    data = std::move(waiter->data);
    objects = std::move(waiter->objects);
    descriptors = std::move(waiter->descriptors);
    leftovers = std::move(waiter->nested);
  }
  if (timed_out_stuck) kill("too many calls left unanswered");
  // Calls nested in this one that arrived after its reply (only a misbehaving peer does that)
  // are still served, by the pool.
  for (IncomingTransaction& nested : leftovers) {
    IncomingWork work;
    work.call = std::move(nested);
    ThreadPool::instance().post(std::move(work));
  }
  if (status != STATUS_OK) return status;
  return reply->adopt(std::move(data), std::move(objects), std::move(descriptors));
}

void Connection::readTurnAsCaller(std::unique_lock<std::mutex>& lock, int wait_ms,
                                  const Waiter* except) {
  reading_ = true;
  // No pool thread is to wake for the bytes this thread reads.
  if (armed_) {
    ThreadPool::instance().disarm(fd_.get(), ThreadPool::key(ThreadPool::Source::kConnection, id_));
    armed_ = false;
  }
  lock.unlock();
  ReadTurn turn;
  if (wait_ms < 0) {
    readTurn(/*wait=*/true, &turn);
  } else if (waitFor(fd_.get(), POLLIN, wait_ms) != IoStatus::kTimedOut) {
    readTurn(/*wait=*/false, &turn);
  }
  for (size_t i = 0; i < turn.work.size(); ++i) {
    ThreadPool::instance().post(std::move(turn.work[i]));
  }
  turn.released.clear();  // on this thread, with no lock held
  lock.lock();
  reading_ = false;
  rearmLocked();
  passReadingLocked(except);
}

// =================================================================================================
// Reading

void Connection::setPoolServed() {
  std::lock_guard<std::mutex> lock(mu_);
  if (pool_served_ || dead_) return;
  pool_served_ = true;
  // Armed at once unless someone reads now (they arm it when they are done).
  armed_ = !reading_;
  ThreadPool::instance().watch(fd_.get(), ThreadPool::key(ThreadPool::Source::kConnection, id_),
                               armed_);
}

void Connection::passReadingLocked(const Waiter* except) {
  room_changed_.notify_all();  // a oneway call waiting for room may take the role too
  for (auto& [id, waiter] : waiters_) {
    if (waiter != except && waiter->sleeping && !waiter->done) {
      waiter->wake.notify_one();
      return;
    }
  }
}

void Connection::rearmLocked() {
  if (!pool_served_ || dead_ || armed_) return;
  ThreadPool::instance().arm(fd_.get(), ThreadPool::key(ThreadPool::Source::kConnection, id_));
  armed_ = true;
}

void Connection::serveReadable() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    armed_ = false;                 // the event that woke us disarmed it
    if (dead_ || reading_) return;  // the reader re-arms it when it is done
    reading_ = true;
  }
  ReadTurn turn;
  readTurn(/*wait=*/false, &turn);
  if (turn.work.empty() && turn.oneway_frames > 0) {
    // A oneway stream into a batch that runs elsewhere: read on while frames keep coming,
    // rather than sleep and have the sender wake us for each.
    auto last = std::chrono::steady_clock::now();
    while (turn.work.empty() && !dead()) {
      const size_t before = turn.oneway_frames;
      readTurn(/*wait=*/false, &turn);
      const auto now = std::chrono::steady_clock::now();
      if (turn.oneway_frames != before) {
        last = now;
      } else if (now - last > std::chrono::microseconds(kStreamSpinUs)) {
        break;
      }
    }
  }
  {
    std::lock_guard<std::mutex> lock(mu_);
    reading_ = false;
    rearmLocked();
    passReadingLocked();
  }
  turn.released.clear();  // before any work, which may wait for these objects to go
  if (turn.work.empty()) return;
  // The first piece of work runs here; the rest goes to the others.
  for (size_t i = 1; i < turn.work.size(); ++i)
    ThreadPool::instance().post(std::move(turn.work[i]));
  ThreadPool::instance().aboutToWork();
  turn.work[0].run();
}

void Connection::readTurn(bool wait, ReadTurn* turn) {
  if (turn->oneway.capacity() == 0) turn->oneway.swap(oneway_scratch_);
  Frame frame;
  FrameReader::Result result = reader_.readFrame(fd_.get(), &frame, wait);
  const char* violation = nullptr;
  {
    // One lock for every frame routed in a row.
    std::unique_lock<std::mutex> lock(mu_, std::defer_lock);
    while (result == FrameReader::Result::kFrame) {
      if (const auto* hello = std::get_if<HelloFrame>(&frame)) {
        // Outside mu_: admitting takes the process's lock first.
        if (lock.owns_lock()) lock.unlock();
        if (!takeHello(*hello)) violation = "a refused or repeated handshake";
      } else {
        if (!lock.owns_lock()) lock.lock();
        violation = route(std::move(frame), turn);
      }
      if (violation != nullptr) break;
      // Every whole frame already received is routed now: nobody would be woken for it later.
      if (!reader_.frameReady()) {
        result = FrameReader::Result::kWouldBlock;
        break;
      }
      result = reader_.next(&frame);
    }
    // What a partial frame and the queued work hold, against the shared budget.
    if (violation == nullptr && result != FrameReader::Result::kMalformed) {
      if (!lock.owns_lock()) lock.lock();
      reader_held_bytes_ = reader_.heldBytes();
      if (!rebalanceBudgetLocked()) {
        violation = "more held of partial frames and queued calls than the budget allows";
      }
    }
  }
  // Since when a frame is incomplete, for its deadline.
  if (!reader_.holdsPartialFrame()) {
    partial_since_ms_.store(0, std::memory_order_relaxed);
  } else if (partial_since_ms_.load(std::memory_order_relaxed) == 0) {
    partial_since_ms_.store(steadyNowMs(), std::memory_order_relaxed);
  }
  // Oneway calls join their targets' queues all at once, in stream order (the role is ours).
  if (!turn->oneway.empty()) {
    ThreadPool::instance().enqueueOneways(&turn->oneway, &turn->work);
    oneway_scratch_.swap(turn->oneway);  // emptied; its room is kept for the next turn
  }
  if (violation != nullptr) {
    kill(violation);
  } else if (result == FrameReader::Result::kMalformed) {
    kill("a malformed frame");
  } else if (result == FrameReader::Result::kClosed) {
    kill("the peer closed the connection");
  }
}

bool Connection::takeHello(const HelloFrame& hello) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (dead_) return true;
    if (established_) return false;  // once, and only from the side that connected
    peer_oneway_room_ = hello.oneway_room;
  }
  return ProcessState::instance().admit(shared_from_this(), hello);
}

bool Connection::sendWelcome(bool accepted) {
  bool sent = false;
  {
    std::lock_guard<std::mutex> lock(write_mu_);
    sent = sendAtOnce(fd_.get(), encodeWelcome(accepted));
  }
  // Not afterWrite: a LOOKUP answer that fails kills, which takes the lock admit() holds.
  handJoinedTurn();
  return sent;
}

void Connection::establish() {
  std::lock_guard<std::mutex> lock(mu_);
  established_ = true;
}

const char* Connection::route(Frame frame, ReadTurn* turn) {
  if (dead_) return nullptr;
  if (!established_) return "a frame before the handshake ended";
  if (auto* t = std::get_if<TransactionFrame>(&frame)) return routeTransaction(std::move(*t), turn);
  if (auto* r = std::get_if<ReplyFrame>(&frame)) return routeReply(std::move(*r), turn);
  if (auto* d = std::get_if<DecRefsFrame>(&frame)) return routeDecRefs(*d, turn);
  if (auto* l = std::get_if<LookupFrame>(&frame)) return routeLookup(std::move(*l));
  if (auto* c = std::get_if<CreditFrame>(&frame)) return routeCredit(*c);
  return "a handshake frame after the handshake";
}

const char* Connection::routeTransaction(TransactionFrame t, ReadTurn* turn) {
  const size_t queue_charge = t.data.size() + t.descriptors.size() * kDescriptorQueueCharge;
  queued_incoming_bytes_ += queue_charge;
  if (queued_incoming_bytes_ > kMaxQueuedIncomingBytes) return "a flood of queued calls";

  const bool oneway = (t.flags & FLAG_ONEWAY) != 0;
  size_t charge = 0;
  if (oneway) {
    // The sender counts the same bytes against the room we gave it: one that goes beyond it
    // does not take credit into account.
    charge = transactionFrameSize(t.data.size(), t.objects);
    if (oneway_queued_ + credit_owed_ + charge > own_oneway_room_) {
      return "oneway calls beyond the room given";
    }
    oneway_queued_ += charge;
  }

  IncomingTransaction in;
  in.connection = shared_from_this();
  in.oneway_charge = charge;
  in.transaction_id = t.transaction_id;
  in.code = t.code;
  in.flags = t.flags;
  in.queued_bytes = queue_charge;
  if ((t.flags & ~binder_host::kAllowedTransactionFlags) != 0) {
    in.error = STATUS_BAD_VALUE;
  } else {
    in.target = localNode(t.target);
    if (!in.target) {
      in.error = STATUS_BAD_VALUE;  // a node the peer was never sent (or no longer holds)
    } else if (!importObjects(&t.data, t.objects, std::move(t.descriptors), &in.objects,
                              &in.descriptors, &turn->released)) {
      in.error = STATUS_BAD_VALUE;
      turn->released.push_back(std::move(in.target));
      in.target = StrongBinder();
    }
  }
  if (in.error == STATUS_OK) in.data = std::move(t.data);

  if (in.oneway() && in.error == STATUS_OK) {
    ++turn->oneway_frames;
    turn->oneway.push_back(std::move(in));  // queued at the end of the turn
    return nullptr;
  }
  if (t.nested_in != 0) {
    auto waiting = waiters_.find(t.nested_in);
    if (waiting != waiters_.end() && !waiting->second->done) {
      waiting->second->nested.push_back(std::move(in));
      waiting->second->wake.notify_one();
      return nullptr;
    }
  }
  IncomingWork work;
  work.call = std::move(in);
  turn->work.push_back(std::move(work));
  return nullptr;
}

const char* Connection::routeReply(ReplyFrame r, ReadTurn* turn) {
  auto waiting = waiters_.find(r.transaction_id);
  if (waiting == waiters_.end() && abandoned_.erase(r.transaction_id) != 0) {
    // The caller gave up: the reply's objects are let go at once (their references go back).
    std::vector<ParcelObject> objects;
    std::vector<binder_host::ParcelDescriptor> descriptors;
    if (r.status == STATUS_OK && importObjects(&r.data, r.objects, std::move(r.descriptors),
                                               &objects, &descriptors, &turn->released)) {
      for (ParcelObject& object : objects) turn->released.push_back(std::move(object.binder));
    }
    return nullptr;
  }
  if (waiting == waiters_.end() || waiting->second->done) return "a reply nobody waits for";
  Waiter* waiter = waiting->second;
  if (r.status == STATUS_OK) {
    if (importObjects(&r.data, r.objects, std::move(r.descriptors), &waiter->objects,
                      &waiter->descriptors, &turn->released)) {
      waiter->data = std::move(r.data);
    } else {
      waiter->status = STATUS_BAD_VALUE;
    }
  } else {
    waiter->status = r.status;
  }
  waiter->done = true;
  waiter->wake.notify_one();
  return nullptr;
}

const char* Connection::routeCredit(const CreditFrame& c) {
  if (c.bytes > oneway_in_flight_) return "a credit beyond what was sent";
  oneway_in_flight_ -= c.bytes;
  room_changed_.notify_all();
  return nullptr;
}

const char* Connection::routeLookup(LookupFrame l) {
  const size_t charge = l.name.size() + kLookupQueueCharge;
  queued_incoming_bytes_ += charge;
  if (queued_incoming_bytes_ > kMaxQueuedIncomingBytes) return "a flood of queued lookups";
  auto self = shared_from_this();
  ThreadPool::instance().postBackground([self, id = l.transaction_id, name = std::move(l.name),
                                         charge]() { self->answerLookup(id, name, charge); });
  return nullptr;
}

void Connection::answerLookup(uint64_t transaction_id, const std::string& instance,
                              size_t charged) {
  incomingStarted(charged, 0);
  // Counted as a holder until the answer is out (holders.h).
  const StrongBinder binder = ProcessState::instance().takePublishedForAnswer(instance);
  struct AnswerDone {
    const AIBinder* binder;
    ~AnswerDone() {
      if (binder != nullptr) RemoteHolders::instance().remove(binder);
    }
  } answer_done{binder.get()};
  AParcel reply;
  binder_status_t status = binder ? reply.writeBinder(binder.get()) : STATUS_NAME_NOT_FOUND;
  std::vector<WireObject> objects;
  std::vector<int> descriptors;
  if (status == STATUS_OK) {
    status = exportObjects(reply, FrameKind::kReply, /*oneway=*/false, &objects, &descriptors);
  }
  const bool with_data = status == STATUS_OK;
  OutgoingFrame frame;
  if (!buildReply(transaction_id, status,
                  with_data ? ParcelView{reply.data(), reply.dataSize(), &objects} : ParcelView{},
                  &frame)) {
    // One binder always fits; a reply that could not be built answers the failure instead.
    if (!buildReply(transaction_id, STATUS_FAILED_TRANSACTION, ParcelView{}, &frame)) return;
  }
  sendAnswerAtOnce(frame.flatten());
}

const char* Connection::routeDecRefs(const DecRefsFrame& d, ReadTurn* turn) {
  auto node = nodes_.find(d.node_id);
  if (node == nodes_.end() || node->second.count < d.count) {
    return "a DEC_REFS beyond what was sent";
  }
  node->second.count -= d.count;
  if (node->second.count > 0) return nullptr;
  node_ids_.erase(node->second.binder.get());
  RemoteHolders::instance().remove(node->second.binder.get());
  turn->released.push_back(std::move(node->second.binder));
  nodes_.erase(node);
  return nullptr;
}

StrongBinder Connection::localNode(uint64_t id) const {
  auto node = nodes_.find(id);
  return node == nodes_.end() ? StrongBinder() : node->second.binder;
}

bool Connection::importObjects(binder_host::ParcelBytes* data, const std::vector<WireObject>& wire,
                               std::vector<UniqueFd> received, std::vector<ParcelObject>* out,
                               std::vector<binder_host::ParcelDescriptor>* descriptors_out,
                               std::vector<StrongBinder>* released) {
  if (!slotsWellFormed(data->size(), wire)) return false;
  // First every check that can fail, so that a refused table leaves no proxy behind.
  std::vector<StrongBinder> binders(wire.size());
  bool valid = true;
  for (size_t i = 0; i < wire.size() && valid; ++i) {
    const WireObject& object = wire[i];
    if (object.owner == ObjectOwner::kFileDescriptor) {
      // The frame reader matched the count; the sender must have written a descriptor slot.
      valid = binder_host::decodeBinderSlot(data->data() + object.offset).type ==
              binder_host::kBinderTypeFd;
    } else if (object.owner == ObjectOwner::kReceiverNode) {
      binders[i] = localNode(object.node_id);
      valid = static_cast<bool>(binders[i]);  // else forged, or no longer held by the peer
    } else {
      valid = object.node_id != 0;  // ids start at 1
    }
  }
  if (!valid) {
    for (StrongBinder& binder : binders) {
      if (binder) released->push_back(std::move(binder));
    }
    return false;
  }
  out->clear();
  out->reserve(wire.size() - received.size());
  descriptors_out->clear();
  descriptors_out->reserve(received.size());
  size_t next_descriptor = 0;
  for (size_t i = 0; i < wire.size(); ++i) {
    const WireObject& object = wire[i];
    uint8_t* slot = data->data() + object.offset;
    if (object.owner == ObjectOwner::kFileDescriptor) {
      binder_host::BinderSlot fields;
      fields.type = binder_host::kBinderTypeFd;
      fields.stability = 0;
      binder_host::encodeBinderSlot(fields, slot);
      descriptors_out->push_back(
          binder_host::ParcelDescriptor{object.offset, std::move(received[next_descriptor++])});
      continue;
    }
    if (object.owner == ObjectOwner::kSenderNode) {
      const int32_t stability = binder_host::decodeBinderSlot(slot).stability;
      binders[i] = proxyFor(object.node_id, object.descriptor, stability);
    }
    rewriteSlot(slot, binders[i].get());
    out->push_back(ParcelObject{object.offset, std::move(binders[i])});
  }
  return true;
}

StrongBinder Connection::proxyFor(uint64_t id, const std::string& descriptor, int32_t stability) {
  auto entry = proxies_.find(id);
  if (entry != proxies_.end()) {
    if (StrongBinder existing = entry->second.weak.promote()) {
      ++entry->second.received;
      static_cast<binder_host::ProxyBinder*>(existing.get())->learnDescriptor(descriptor);
      return existing;
    }
    // The old one is being destroyed: its DEC_REFS returns only its own count.
    retiring_proxies_[entry->second.proxy] = entry->second.received;
  }
  auto* proxy = new binder_host::ProxyBinder(shared_from_this(), id, descriptor);
  proxy->setStability(stability);
  proxies_[id] = ProxyEntry{binder_host::WeakBinder(proxy), proxy, 1};
  return StrongBinder::adopt(proxy);
}

void Connection::proxyGone(const binder_host::ProxyBinder* proxy, uint64_t node) {
  uint32_t received = 0;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (auto entry = proxies_.find(node); entry != proxies_.end() && entry->second.proxy == proxy) {
      received = entry->second.received;
      proxies_.erase(entry);
    } else if (auto retiring = retiring_proxies_.find(proxy); retiring != retiring_proxies_.end()) {
      received = retiring->second;
      retiring_proxies_.erase(retiring);
    }
    if (dead_ || received == 0) return;
  }
  sendOrKill(OutgoingFrame(encodeDecRefs(node, received)));
}

void Connection::incomingStarted(size_t bytes, size_t oneway_charge) {
  uint32_t credit = 0;
  {
    std::lock_guard<std::mutex> lock(mu_);
    queued_incoming_bytes_ -= bytes;
    (void)rebalanceBudgetLocked();  // gives back: cannot fail
    if (oneway_charge == 0) return;
    oneway_queued_ -= oneway_charge;
    credit_owed_ += oneway_charge;
    if (dead_ || (credit_owed_ < own_oneway_room_ / 4 && oneway_queued_ > 0)) return;
    credit = static_cast<uint32_t>(credit_owed_);  // never beyond the room, a u32
    credit_owed_ = 0;
  }
  sendOrKill(OutgoingFrame(encodeCredit(credit)));
}

// =================================================================================================
// Running incoming transactions

void runIncoming(IncomingTransaction t) {
  Connection& connection = *t.connection;
  if (t.queued_bytes > 0 || t.oneway_charge > 0) {
    connection.incomingStarted(t.queued_bytes, t.oneway_charge);
  }
  if (t.error != STATUS_OK) {
    if (!t.oneway()) connection.replyOrKill(t.transaction_id, t.error, nullptr);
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
    IncomingScope scope(&connection, t.transaction_id);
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
  connection.replyOrKill(t.transaction_id, status, status == STATUS_OK ? &reply : nullptr);
}

}  // namespace binder_transport

void ABinderHost_setThreadCallTimeout(int32_t milliseconds) {
  binder_transport::tCallTimeoutMs = milliseconds < 0 ? -1 : milliseconds;
}
