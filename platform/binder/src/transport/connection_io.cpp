// The socket side of a connection: sending frames (one sendmsg per frame, oneway calls of several
// threads joined into one send, lookup answers written without waiting) and reading them (the
// reader role, the pool's epoll set, routing every whole frame to the caller, queue or table it
// belongs to). connection.h, "Reading" and "Sending", describes both.
#include "connection.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <variant>

#include "base/io.h"
#include "connection_host.h"
#include "handshake.h"
#include "holders.h"

namespace binder_transport {

using binder_base::IoStatus;
using binder_base::kMaxSendPieces;
using binder_base::MutexLock;
using binder_base::sendAll;

using binder_host::ParcelObject;
using binder_host::StrongBinder;

// =================================================================================================
// Sending

namespace {

const char* writeFailure(IoStatus sent) {
  return sent == IoStatus::kTimedOut ? "a write stalled: the peer stopped reading"
                                     : "a write failed";
}

}  // namespace

binder_status_t Connection::sendFrame(const OutgoingFrame& frame, bool mayJoin) {
  if (mayJoin) return sendJoined(frame);
  IoStatus sent = IoStatus::kDone;
  IoStatus joined = IoStatus::kDone;
  {
    MutexLock lock(writeMutex_);
    sent = sendAll(fd_.get(), frame.pieces(), frame.pieceCount(), kWriteStallMs,
                   frame.descriptors().data(), frame.descriptors().size());
    sendsMade_.fetch_add(1, std::memory_order_relaxed);
    // Oneway frames that queued while this one went.
    if (sent == IoStatus::kDone) joined = sendJoinedBatch();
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
  mine.pieceCount = frame.pieceCount();
  mine.bytes = frame.size();
  MutexLock queue(joinedMutex_);
  joined_.push_back(&mine);
  joinedPending_.store(true);
  // Queued (and flagged) before the write lock is tried: a holder that lets it go after this
  // sees the frame and hands it the turn.
  for (;;) {
    queue.unlock();
    if (writeMutex_.tryLock()) {
      const IoStatus sent = sendJoinedBatch();
      writeMutex_.unlock();
      if (sent != IoStatus::kDone) kill(writeFailure(sent));
      afterWrite();
    }
    queue.lock();
    queue.wait(mine.wake, [&]() REQUIRES(joinedMutex_) {
      return mine.outcome(joinedMutex_).done || mine.outcome(joinedMutex_).turn;
    });
    JoinedFrame::Outcome& outcome = mine.outcome(joinedMutex_);
    if (outcome.done) return outcome.status;
    outcome.turn = false;
  }
}

IoStatus Connection::sendJoinedBatch() {
  if (!joinedPending_.load()) return IoStatus::kDone;
  iovec pieces[kMaxSendPieces];
  JoinedFrame* batch[kMaxSendPieces];
  size_t pieceCount = 0;
  size_t frames = 0;
  size_t bytes = 0;
  {
    MutexLock queue(joinedMutex_);
    while (!joined_.empty()) {
      JoinedFrame* next = joined_.front();
      if (frames > 0 && (pieceCount + next->pieceCount > kMaxSendPieces ||
                         bytes + next->bytes > kMaxJoinedBytes)) {
        break;
      }
      std::copy(next->pieces, next->pieces + next->pieceCount, pieces + pieceCount);
      pieceCount += next->pieceCount;
      if (frames > 0) bytes += next->bytes;
      batch[frames++] = next;
      joined_.pop_front();
    }
    joinedPending_.store(!joined_.empty());
  }
  if (frames == 0) return IoStatus::kDone;
  const IoStatus sent = sendAll(fd_.get(), pieces, pieceCount, kWriteStallMs);
  sendsMade_.fetch_add(1, std::memory_order_relaxed);
  // Released under the queue's lock: a caller cannot return, and take its frame away, before
  // it is told.
  MutexLock queue(joinedMutex_);
  for (size_t i = 0; i < frames; ++i) {
    JoinedFrame::Outcome& outcome = batch[i]->outcome(joinedMutex_);
    outcome.done = true;
    outcome.status = sent == IoStatus::kDone ? STATUS_OK : STATUS_DEAD_OBJECT;
    batch[i]->wake.notify_one();
  }
  return sent;
}

void Connection::afterWrite() {
  flushAnswers();
  handJoinedTurn();
}

void Connection::handJoinedTurn() {
  if (!joinedPending_.load()) return;
  MutexLock queue(joinedMutex_);
  if (joined_.empty()) return;
  joined_.front()->outcome(joinedMutex_).turn = true;
  joined_.front()->wake.notify_one();
}

size_t Connection::framesWaitingToJoin() const {
  MutexLock queue(joinedMutex_);
  return joined_.size();
}

void Connection::sendAnswerAtOnce(std::vector<uint8_t> frame) {
  {
    MutexLock lock(answersMutex_);
    answers_.push_back(std::move(frame));
    answersPending_.store(true);
  }
  afterWrite();
}

void Connection::flushAnswers() {
  // Whoever holds the write lock flushes after it lets go: an answer queued meanwhile is never
  // left behind (it is queued, and flagged, before its writer tries the lock).
  if (!answersPending_.load()) return;
  for (;;) {
    if (!writeMutex_.tryLock()) return;
    MutexLock write(writeMutex_, std::adopt_lock);
    bool stuck = false;
    for (;;) {
      std::vector<uint8_t> frame;
      {
        MutexLock lock(answersMutex_);
        if (answers_.empty()) break;
        frame = std::move(answers_.front());
        answers_.pop_front();
        answersPending_.store(!answers_.empty());
      }
      if (!stuck && !sendAtOnce(fd_.get(), frame)) stuck = true;
    }
    write.unlock();
    if (stuck) {
      kill("a peer with no room for its lookup answers");
      return;
    }
    MutexLock lock(answersMutex_);
    if (answers_.empty()) return;
  }
}

// =================================================================================================
// Reading

void Connection::setPoolServed() {
  MutexLock lock(mutex_);
  if (poolServed_ || dead_) return;
  poolServed_ = true;
  // Armed at once unless someone reads now (they arm it when they are done).
  armed_ = !reading_;
  connection_host::watch(fd_.get(), id_, armed_);
}

void Connection::passReading(uint64_t except) {
  roomChanged_.notify_all();  // a oneway call waiting for room may take the role too
  for (auto& [id, waiter] : waiters_) {
    if (id != except && waiter.sleeping && !waiter.done) {
      waiter.wake.notify_one();
      return;
    }
  }
}

void Connection::rearm() {
  if (!poolServed_ || dead_ || armed_) return;
  connection_host::arm(fd_.get(), id_);
  armed_ = true;
}

void Connection::serveReadable() {
  {
    MutexLock lock(mutex_);
    armed_ = false;                 // the event that woke us disarmed it
    if (dead_ || reading_) return;  // the reader re-arms it when it is done
    reading_ = true;
  }
  ReadTurn turn;
  readTurn(/*wait=*/false, &turn);
  if (turn.work.empty() && turn.onewayFrames > 0) {
    // A oneway stream into a batch that runs elsewhere: read on while frames keep coming,
    // rather than sleep and have the sender wake us for each.
    auto last = std::chrono::steady_clock::now();
    while (turn.work.empty() && !dead()) {
      const size_t before = turn.onewayFrames;
      readTurn(/*wait=*/false, &turn);
      const auto now = std::chrono::steady_clock::now();
      if (turn.onewayFrames != before) {
        last = now;
      } else if (now - last > std::chrono::microseconds(kStreamSpinUs)) {
        break;
      }
    }
  }
  {
    MutexLock lock(mutex_);
    reading_ = false;
    rearm();
    passReading();
  }
  turn.released.clear();  // before any work, which may wait for these objects to go
  if (turn.work.empty()) return;
  // The first piece of work runs here; the rest goes to the others.
  for (size_t i = 1; i < turn.work.size(); ++i) connection_host::post(std::move(turn.work[i]));
  connection_host::aboutToWork();
  turn.work[0].run();
}

void Connection::readTurn(bool wait, ReadTurn* turn) {
  if (turn->oneway.capacity() == 0) turn->oneway.swap(onewayScratch_);
  Frame frame;
  FrameReader::Result result = reader_.readFrame(fd_.get(), &frame, wait);
  const char* violation = nullptr;
  // Every whole frame already received is routed now: nobody would be woken for it later. The
  // next one into `frame`; false when none is whole.
  const auto nextFrame = [&]() {
    if (!reader_.frameReady()) {
      result = FrameReader::Result::kWouldBlock;
      return false;
    }
    result = reader_.next(&frame);
    return result == FrameReader::Result::kFrame;
  };
  // Whether the budget was counted under the routing's lock (not when a HELLO came last).
  bool budgetCounted = false;
  bool more = result == FrameReader::Result::kFrame;
  while (more && violation == nullptr) {
    if (const auto* hello = std::get_if<HelloFrame>(&frame)) {
      // Outside mutex_: admitting takes the process's lock first.
      if (!takeHello(*hello)) {
        violation = "a refused or repeated handshake";
      } else {
        more = nextFrame();
      }
      continue;
    }
    // One lock for every frame routed in a row (up to a HELLO), and for the budget after them.
    MutexLock lock(mutex_);
    do {
      violation = route(std::move(frame), turn);
    } while (violation == nullptr && (more = nextFrame()) &&
             !std::holds_alternative<HelloFrame>(frame));
    if (!more || violation != nullptr) {
      budgetCounted = true;
      violation = accountHeldBytes(violation, result);
    }
  }
  if (!budgetCounted && violation == nullptr) {
    MutexLock lock(mutex_);
    violation = accountHeldBytes(violation, result);
  }
  // Since when a frame is incomplete, for its deadline.
  if (!reader_.holdsPartialFrame()) {
    partialSinceMs_.store(0, std::memory_order_relaxed);
  } else if (partialSinceMs_.load(std::memory_order_relaxed) == 0) {
    partialSinceMs_.store(steadyNowMs(), std::memory_order_relaxed);
  }
  // Oneway calls join their targets' queues all at once, in stream order (the role is ours).
  if (!turn->oneway.empty()) {
    connection_host::enqueueOneways(&turn->oneway, &turn->work);
    onewayScratch_.swap(turn->oneway);  // emptied; its room is kept for the next turn
  }
  if (violation != nullptr) {
    kill(violation);
  } else if (result == FrameReader::Result::kMalformed) {
    kill("a malformed frame");
  } else if (result == FrameReader::Result::kClosed) {
    kill("the peer closed the connection");
  }
}

const char* Connection::accountHeldBytes(const char* violation, FrameReader::Result result) {
  // What a partial frame and the queued work hold, against the shared budget.
  if (violation != nullptr || result == FrameReader::Result::kMalformed) return violation;
  readerHeldBytes_ = reader_.heldBytes();
  if (!rebalanceBudget()) {
    return "more held of partial frames and queued calls than the budget allows";
  }
  return nullptr;
}

bool Connection::takeHello(const HelloFrame& hello) {
  {
    MutexLock lock(mutex_);
    if (dead_) return true;
    if (established_) return false;  // once, and only from the side that connected
    peerOnewayRoom_ = hello.onewayRoom;
  }
  return connection_host::admit(shared_from_this(), hello);
}

bool Connection::sendWelcome(bool accepted) {
  bool sent = false;
  {
    MutexLock lock(writeMutex_);
    sent = sendAtOnce(fd_.get(), encodeWelcome(accepted));
  }
  // Not afterWrite: a LOOKUP answer that fails kills, which takes the lock admit() holds.
  handJoinedTurn();
  return sent;
}

void Connection::establish() {
  MutexLock lock(mutex_);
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
  const size_t queueCharge = t.data.size() + t.descriptors.size() * kDescriptorQueueCharge;
  queuedIncomingBytes_ += queueCharge;
  if (queuedIncomingBytes_ > kMaxQueuedIncomingBytes) return "a flood of queued calls";

  const bool oneway = (t.flags & FLAG_ONEWAY) != 0;
  size_t charge = 0;
  if (oneway) {
    // The sender counts the same bytes against the room we gave it: one that goes beyond it
    // does not take credit into account.
    charge = transactionFrameSize(t.data.size(), t.objects);
    if (onewayQueued_ + creditOwed_ + charge > ownOnewayRoom_) {
      return "oneway calls beyond the room given";
    }
    onewayQueued_ += charge;
  }

  IncomingTransaction in;
  in.connection = shared_from_this();
  in.onewayCharge = charge;
  in.transactionId = t.transactionId;
  in.code = t.code;
  in.flags = t.flags;
  in.queuedBytes = queueCharge;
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
    ++turn->onewayFrames;
    turn->oneway.push_back(std::move(in));  // queued at the end of the turn
    return nullptr;
  }
  if (t.nestedIn != 0) {
    auto waiting = waiters_.find(t.nestedIn);
    if (waiting != waiters_.end() && !waiting->second.done) {
      waiting->second.nested.push_back(std::move(in));
      waiting->second.wake.notify_one();
      return nullptr;
    }
  }
  IncomingWork work;
  work.call = std::move(in);
  turn->work.push_back(std::move(work));
  return nullptr;
}

const char* Connection::routeReply(ReplyFrame r, ReadTurn* turn) {
  auto waiting = waiters_.find(r.transactionId);
  if (waiting == waiters_.end() && abandoned_.erase(r.transactionId) != 0) {
    // The caller gave up: the reply's objects are let go at once (their references go back).
    std::vector<ParcelObject> objects;
    std::vector<binder_host::ParcelDescriptor> descriptors;
    if (r.status == STATUS_OK && importObjects(&r.data, r.objects, std::move(r.descriptors),
                                               &objects, &descriptors, &turn->released)) {
      for (ParcelObject& object : objects) turn->released.push_back(std::move(object.binder));
    }
    return nullptr;
  }
  if (waiting == waiters_.end() || waiting->second.done) return "a reply nobody waits for";
  Waiter& waiter = waiting->second;
  if (r.status == STATUS_OK) {
    if (importObjects(&r.data, r.objects, std::move(r.descriptors), &waiter.objects,
                      &waiter.descriptors, &turn->released)) {
      waiter.data = std::move(r.data);
    } else {
      waiter.status = STATUS_BAD_VALUE;
    }
  } else {
    waiter.status = r.status;
  }
  waiter.done = true;
  waiter.wake.notify_one();
  return nullptr;
}

const char* Connection::routeCredit(const CreditFrame& c) {
  if (c.bytes > onewayInFlight_) return "a credit beyond what was sent";
  onewayInFlight_ -= c.bytes;
  roomChanged_.notify_all();
  return nullptr;
}

const char* Connection::routeLookup(LookupFrame l) {
  const size_t charge = l.name.size() + kLookupQueueCharge;
  queuedIncomingBytes_ += charge;
  if (queuedIncomingBytes_ > kMaxQueuedIncomingBytes) return "a flood of queued lookups";
  auto self = shared_from_this();
  connection_host::postBackground([self, id = l.transactionId, name = std::move(l.name), charge]() {
    self->answerLookup(id, name, charge);
  });
  return nullptr;
}

void Connection::answerLookup(uint64_t transactionId, const std::string& instance, size_t charged) {
  incomingStarted(charged, 0);
  // Counted as a holder until the answer is out (holders.h).
  const StrongBinder binder = connection_host::takePublishedForAnswer(instance);
  struct AnswerDone {
    const AIBinder* binder;
    ~AnswerDone() {
      if (binder != nullptr) RemoteHolders::instance().remove(binder);
    }
  } answerDone{binder.get()};
  AParcel reply;
  binder_status_t status = binder ? reply.writeBinder(binder.get()) : STATUS_NAME_NOT_FOUND;
  std::vector<WireObject> objects;
  std::vector<int> descriptors;
  if (status == STATUS_OK) {
    status = exportObjects(reply, FrameKind::kReply, /*oneway=*/false, &objects, &descriptors);
  }
  const bool withData = status == STATUS_OK;
  OutgoingFrame frame;
  if (!buildReply(transactionId, status,
                  withData ? ParcelView{reply.data(), reply.dataSize(), &objects} : ParcelView{},
                  &frame)) {
    // One binder always fits; a reply that could not be built answers the failure instead.
    if (!buildReply(transactionId, STATUS_FAILED_TRANSACTION, ParcelView{}, &frame)) return;
  }
  sendAnswerAtOnce(frame.flatten());
}

void Connection::incomingStarted(size_t bytes, size_t onewayCharge) {
  uint32_t credit = 0;
  {
    MutexLock lock(mutex_);
    queuedIncomingBytes_ -= bytes;
    (void)rebalanceBudget();  // gives back: cannot fail
    if (onewayCharge == 0) return;
    onewayQueued_ -= onewayCharge;
    creditOwed_ += onewayCharge;
    if (dead_ || (creditOwed_ < ownOnewayRoom_ / 4 && onewayQueued_ > 0)) return;
    credit = static_cast<uint32_t>(creditOwed_);  // never beyond the room, a u32
    creditOwed_ = 0;
  }
  sendOrKill(OutgoingFrame(encodeCredit(credit)));
}

}  // namespace binder_transport
