// One connection between this process and a peer process: both directions of calls, replies and
// reference counts over one Unix-domain stream socket (frames: see frame.h). A process keeps at
// most one live connection per peer process (process_state.h), whichever side opened it, so
// every object of the peer is reached through it. What it asks of the pool and the process state
// goes through connection_host.h.
//
// Object tables
// =============
// nodes_    objects of this process sent to the peer: node id -> {strong ref, times sent}. Any
//           AIBinder may be a node, also a proxy of another connection (calls on it are then
//           forwarded). Ids start at 1 and are never reused, so a stale id can never name
//           another object; 0 names nothing.
// proxies_  the peer's objects this process holds: node id -> the one proxy alive for it
//           (weak), with the number of times it was received. When the proxy goes, DEC_REFS
//           gives that number back; the owner drops its node when its count reaches 0. A re-send
//           racing with a DEC_REFS is safe: counts, not booleans, travel.
// A published binder is a node like any other: a LOOKUP sends it to the peer as one.
//
// Reading
// =======
// Frames are read by one thread at a time, the reader; any thread takes the role when it is free:
//   - a thread waiting for a reply on this connection reads it itself, blocking in recv, with or
//     without a thread pool in the process, so its reply reaches it with no hand-off;
//   - once the pool runs, the socket is also in the pool's epoll set (one-shot): the pool thread
//     it wakes takes the role, and the connection is re-armed whenever the role is given back.
//     A waiter taking the role disarms it, so no pool thread wakes for bytes the waiter reads.
// The reader receives once into the connection's FrameReader (which keeps any bytes of the next
// frames), then decodes and routes every whole frame it holds before it gives the role back, so
// no whole frame is ever left in the buffer with nobody to read it. It translates objects in
// stream order (a DEC_REFS can never overtake a frame naming the same node) and routes:
//   REPLY                      -> the waiting caller (woken alone, unless it is the reader);
//   TRANSACTION nested in a call of ours that is waiting -> that caller's thread runs it;
//   oneway TRANSACTION         -> the target's oneway queue; when the queue was idle, a batch
//                                 runner for it (thread_pool.h) is work for the reader;
//   other TRANSACTION          -> work for the reader;
//   LOOKUP                     -> the background thread, which answers it (no user code runs,
//                                 so it is answered also in a process without a pool);
//   DEC_REFS                   -> the node's count;
//   CREDIT                     -> the room our oneway calls have (see "Oneway room").
// A pool thread that read only oneway calls for a batch that already runs elsewhere keeps
// reading for up to kStreamSpinUs after the last one came: in a stream, the next frame is
// usually that close, and sleeping until it comes would cost its sender a wake-up per call. (A
// batch waits as long for its next call before it ends, so in a stream it is still running.)
// A pool thread that read keeps the first piece of work and runs it itself after giving the
// role back (the call runs, and its reply is sent, on the thread that read it: one wake-up per
// call); the rest goes to the pool's queue. A waiting reader queues all of it and goes back to
// its wait. The reader never runs user code while it holds the role and never writes, except
// the handshake of a connection this process accepted: the peer's HELLO is answered by the
// reader with WELCOME, a few bytes on a fresh socket that are sent without waiting.
//
// Sending
// =======
// sendFrame() is the one way out: a frame's pieces (header, parcel bytes where they lie, object
// table) in one sendmsg under the write lock, with the parcel's file descriptors as its
// ancillary data (frame.h, "File descriptors"). Sockets are sized for the largest transaction.
// Oneway calls of several threads are joined, with no delay: a oneway TRANSACTION without
// descriptors that finds the write lock held queues its pieces (which point into its caller's
// frame and parcel, alive while the caller waits) and waits. Whoever holds the write lock, once
// its own send returns, sends the oldest queued frames (at most kMaxSendPieces pieces, and
// kMaxJoinedBytes beyond the first) as one send in the order they queued, then lets the lock go
// and hands the next turn to the frame then oldest in the queue, whose caller takes the lock and
// does the same; so no caller sends more than its own frame and one batch, and no frame is left
// queued with nobody to send it (every release of the write lock hands the turn on). The callers
// of a batch are released together once all of it is in the kernel, or when it failed, with
// STATUS_DEAD_OBJECT, as for any failed send (frames still queued then are tried by their own
// callers after the kill, and fail alike). Frames with descriptors, and every other kind, go
// alone: the receiver matches a send's descriptors to the frame that declares them. A call's
// oneway room is taken before it queues, so joining changes nothing of the room's accounting.
//
// Oneway room
// ===========
// (frame.h, "Oneway room".) A oneway call first takes its frame's bytes of the peer's room
// (reserveOnewayRoom, before any node of it is counted); when they are not free it waits up to
// kOnewayRoomWaitMs for CREDITs, reading the connection itself when nobody else does, then fails
// with STATUS_FAILED_TRANSACTION: nothing is sent and the connection goes on. A process that
// does not serve the connection on its pool also reads the CREDITs that came whenever an eighth
// of the room is in flight, so they never pile up in its socket. As the receiver, each queued
// oneway call is given back as it starts (incomingStarted), gathered into one CREDIT per quarter
// of the room or when the peer has none left queued; the reader itself never writes.
//
// Failure
// =======
// End of stream, a read or write error, a write stalled for kWriteStallMs, a malformed frame, a
// flood of queued calls beyond kMaxQueuedIncomingBytes, a LOOKUP answer the peer has no room to
// take (answers are written without waiting, so that a peer that does not read them holds no
// thread), more held of partial frames and queued work than the shared budget allows, a
// handshake or a frame not finished within its deadline (peer_limits.h), or a protocol violation (a
// frame before the handshake ended, a second handshake, a reply nobody waits for, a DEC_REFS
// beyond what was sent, queued oneway calls beyond the room we announced, a CREDIT beyond what we
// sent) kills the connection with a reason (killReason(), and ProcessState::recentKills() for
// diagnostics): every waiting call and every later call returns STATUS_DEAD_OBJECT, nodes are
// released, and the proxies' death recipients run, on a thread of their own. With
// BINDER_HOST_LOG set, each kill logs one line naming the peer's pid, uid and the reason. A bad
// object table or unknown target fails only that transaction (STATUS_BAD_VALUE) and never
// reaches any object.
//
// Locks
// =====
// mutex_         the connection's state: death and its reason, the handshake, the reader role
//                and the socket's arming in the epoll set, the ids, the waiting calls (each
//                Waiter lives in waiters_), abandoned_, the object tables, the queue and budget
//                counts and the oneway room both ways.
// writeMutex_    the socket's sending side, held through each send so that frames never
//                interleave.
// joinedMutex_   the oneway frames queued to join a send (joined_, and each one's outcome).
// answersMutex_  the LOOKUP answers waiting for the write lock (answers_).
// The FrameReader and the oneway scratch need no lock: only the thread holding the reader role
// (reading_) touches them.
// Order: writeMutex_ may be held while joinedMutex_ or answersMutex_ is taken (its holder sends
// what queued meanwhile), never the reverse; joinedMutex_ and answersMutex_ never nest. mutex_
// is never held with any of the other three, nor while this thread reads the socket, sends, or
// runs user code or death recipients; under it only leaves are taken: RemoteHolders' lock and
// the thread pool's background queue (a LOOKUP to answer). Across objects, ProcessState's lock
// comes first: it is held while a connection's mutex_, writeMutex_ and joinedMutex_ are taken
// (admit, startServing), and no lock of a connection is held while it is taken (kill() tells
// the process state after mutex_ is let go).
// The atomics are flags and counters read on paths that must not take a lock for them:
// partialSinceMs_  written by the reader, read by the sweep (a deadline's start; a late look
//                  only delays the deadline by one sweep).
// sendsMade_       counted under writeMutex_, read by the host-only counters.
// joinedPending_   joined_ is not empty, written under joinedMutex_: read without it, so that a
//                  send with nothing queued behind it takes no second lock. A frame is queued
//                  and flagged before its caller tries the write lock, so a holder that lets
//                  the lock go after that sees it.
// answersPending_  the same for answers_.

#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/io.h"
#include "base/unique_fd.h"
#include "binder_internal.h"
#include "frame.h"
#include "parcel_internal.h"
#include "proxy.h"
#include "socket_dir.h"
#include "thread_annotations.h"

namespace binder_transport {

class Connection;

// A transaction received from the peer, objects already translated, waiting to be run.
struct IncomingTransaction {
  std::shared_ptr<Connection> connection;
  uint64_t transactionId = 0;
  uint32_t code = 0;
  uint32_t flags = 0;
  binder_host::StrongBinder target;   // null when `error` is set
  binder_status_t error = STATUS_OK;  // set: answer it without running anything
  size_t queuedBytes = 0;             // counted against the connection's queue cap
  size_t onewayCharge = 0;            // frame bytes of a oneway call, credited back as it starts
  binder_base::ParcelBytes data;
  std::vector<binder_host::ParcelObject> objects;
  std::vector<binder_host::ParcelDescriptor> descriptors;  // received with it

  [[nodiscard]] bool oneway() const { return (flags & FLAG_ONEWAY) != 0; }
};

// Runs an incoming transaction on the calling thread: sets the caller's identity, calls the
// target, and for a two-way call sends the reply.
void runIncoming(IncomingTransaction transaction);

// What a reader found to be run: one incoming call, or the start of a batch of oneway calls to
// one object (ThreadPool::runOnewayBatch).
struct IncomingWork {
  enum class Kind { kCall, kOnewayBatch } kind = Kind::kCall;
  IncomingTransaction call;         // kCall
  const AIBinder* batch = nullptr;  // kOnewayBatch: the target whose queue to run

  void run();
};

// The work one turn of reading found: mostly none or one piece, held without an allocation.
class WorkList {
 public:
  void push_back(IncomingWork work) {
    if (!hasFirst_) {
      first_ = std::move(work);
      hasFirst_ = true;
    } else {
      rest_.push_back(std::move(work));
    }
  }
  [[nodiscard]] bool empty() const { return !hasFirst_; }
  size_t size() const { return hasFirst_ ? 1 + rest_.size() : 0; }
  IncomingWork& operator[](size_t i) { return i == 0 ? first_ : rest_[i - 1]; }

 private:
  IncomingWork first_;
  bool hasFirst_ = false;
  std::vector<IncomingWork> rest_;
};

class Connection : public binder_host::ProxyChannel,
                   public std::enable_shared_from_this<Connection> {
 public:
  // `fd`: a connected, close-on-exec stream socket (made blocking here: every non-blocking
  // operation passes MSG_DONTWAIT). `established`: the handshake is over (the side that
  // connected does it before it makes the Connection); else the peer's HELLO is still to come
  // and the reader hands it to ProcessState::admit. `reader`: holds any bytes read past the
  // handshake. `peerOnewayRoom`: the room the peer's HELLO announced (0 while it is to come).
  static std::shared_ptr<Connection> create(binder_base::UniqueFd fd, PeerCredentials peer,
                                            bool established, uint32_t peerOnewayRoom,
                                            FrameReader reader = FrameReader());
  ~Connection() override;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // ---- Calls ---------------------------------------------------------------------------------

  // Sends a transaction to the peer's node `target`; for a two-way call waits for the reply and
  // fills `reply`. Data beyond kMaxParcelData (or an object table beyond the frame allowance),
  // or a oneway call that finds no room (see "Oneway room"): STATUS_FAILED_TRANSACTION, nothing
  // sent. Dead connection: STATUS_DEAD_OBJECT. A two-way call with a deadline (callTimeoutMs())
  // that passes gives up with STATUS_TIMED_OUT; the reply, should it come later, is discarded.
  [[nodiscard]] binder_status_t transact(uint64_t target, uint32_t code, const AParcel& request,
                                         AParcel* reply, uint32_t flags) override EXCLUDES(mutex_);

  // The binder the peer publishes under `instance`, as a proxy; null when it publishes none, the
  // connection died, or no answer came within kHandshakeTimeoutMs.
  binder_host::StrongBinder lookup(const std::string& instance) EXCLUDES(mutex_);

  // ---- State ---------------------------------------------------------------------------------

  [[nodiscard]] bool dead() const EXCLUDES(mutex_);
  // Polls the socket without blocking and kills the connection if the peer is gone. True while
  // alive. Lets a process with no reader notice a dead peer (isAlive, service lookup).
  [[nodiscard]] bool checkAlive() override EXCLUDES(mutex_);
  // Kills the connection (idempotent; the first reason is kept); see "Failure" above.
  void kill(const char* reason) EXCLUDES(mutex_);
  // Why it died; empty while alive.
  std::string killReason() const EXCLUDES(mutex_);

  // Sizes of the node and proxy tables (host-only counters).
  void countObjects(size_t* nodes, size_t* proxies) const EXCLUDES(mutex_);
  // Sends made so far, a joined batch counting once, and the oneway frames queued to join the
  // next one (host-only counters, see "Sending").
  [[nodiscard]] uint64_t sendsMade() const { return sendsMade_.load(std::memory_order_relaxed); }
  [[nodiscard]] size_t framesWaitingToJoin() const EXCLUDES(joinedMutex_);

  const PeerCredentials& peer() const { return peer_; }
  int fd() const { return fd_.get(); }
  // Key of the connection in the pool's epoll set; never reused.
  uint64_t id() const { return id_; }
  // Whether the handshake is over (an accepted connection is not until the peer's HELLO came).
  [[nodiscard]] bool established() const EXCLUDES(mutex_);
  // When it was made, and since when a frame that started to arrive is not whole (0: none), in
  // steady-clock milliseconds; for the deadlines of the sweep (ProcessState::sweep).
  int64_t createdAtMs() const { return createdAtMs_; }
  int64_t partialSinceMs() const { return partialSinceMs_.load(std::memory_order_relaxed); }

  // ---- Handshake (ProcessState::admit, with its lock held) -----------------------------------

  // Sends WELCOME without waiting (see handshake.h); false if it could not go out whole.
  [[nodiscard]] bool sendWelcome(bool accepted) EXCLUDES(writeMutex_, joinedMutex_);
  // Lets frames other than HELLO through from now on.
  void establish() EXCLUDES(mutex_);

  // ---- Reading by the pool -------------------------------------------------------------------

  // Puts the socket into the pool's epoll set for good.
  void setPoolServed() EXCLUDES(mutex_);
  // A pool thread (or a polling one, thread_pool.h "Polling") was woken for this socket: reads
  // and routes what came, gives the reader role back, then runs the first piece of work it found.
  void serveReadable() EXCLUDES(mutex_);

  // ---- Used by the proxies (binder_host::ProxyChannel) --------------------------------------

  binder_host::CallingIdentity peerIdentity() const override { return {peer_.uid, peer_.pid}; }
  binder_host::WireFormat wireFormat() const override { return binder_host::WireFormat::kHost; }
  // The proxy for `node` is being destroyed: forget it and give back the references it received.
  void proxyGone(const binder_host::ProxyBinder* proxy, uint64_t node) override EXCLUDES(mutex_);

  // An incoming transaction (or lookup) starts: `bytes` leave the queue cap's count and, for a
  // oneway call, `onewayCharge` bytes are owed back to the peer as credit.
  void incomingStarted(size_t bytes, size_t onewayCharge) EXCLUDES(mutex_);

 private:
  struct Node {
    binder_host::StrongBinder binder;
    uint64_t count = 0;
  };
  struct ProxyEntry {
    binder_host::WeakBinder weak;
    const binder_host::ProxyBinder* proxy = nullptr;
    uint32_t received = 0;  // times this process received the node for `proxy`
  };
  // A thread waiting for the reply to one of our two-way calls: its entry in waiters_, by the
  // call's transaction id, made before the call goes out and erased by that thread alone when it
  // stops waiting; reached only through waiters_, with mutex_ held.
  struct Waiter {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    bool done = false;
    binder_status_t status = STATUS_OK;
    binder_base::ParcelBytes data;
    std::vector<binder_host::ParcelObject> objects;
    std::vector<binder_host::ParcelDescriptor> descriptors;
    std::deque<IncomingTransaction> nested;  // calls made back to us within this call
    // Woken for this waiter alone: its reply, a nested call, death, or the reader role to take.
    std::condition_variable wake;
    bool sleeping = false;
  };
  // What one turn of reading found.
  struct ReadTurn {
    WorkList work;
    std::vector<binder_host::StrongBinder> released;  // let go by the caller, no lock held
    std::vector<IncomingTransaction> oneway;          // for their queues, in order
    size_t onewayFrames = 0;                          // oneway calls queued
  };

  Connection(binder_base::UniqueFd fd, PeerCredentials peer, bool established,
             uint32_t peerOnewayRoom, FrameReader reader);

  // A oneway frame queued to go out with others (see "Sending"); lives on its caller's stack,
  // so that joining allocates nothing. Its pieces are fixed once it is queued.
  struct JoinedFrame {
    // What the frame's caller and whoever sends the frame tell each other, under joinedMutex_.
    struct Outcome {
      bool done = false;  // its send is over; `status`: STATUS_OK, or STATUS_DEAD_OBJECT
      bool turn = false;  // the oldest queued when the write lock was let go: its caller takes it
      binder_status_t status = STATUS_OK;
    };
    // The analysis cannot name the lock of the connection from a field of a frame on another
    // stack: the outcome is reached through here, which requires the lock it is handed.
    Outcome& outcome(const binder_base::Mutex& queueMutex) REQUIRES(queueMutex) {
      static_cast<void>(queueMutex);
      return outcome_;
    }

    const iovec* pieces = nullptr;
    size_t pieceCount = 0;
    size_t bytes = 0;
    std::condition_variable wake;

   private:
    Outcome outcome_;
  };

  // ---- Sending: the one seam every frame goes out through. `mayJoin`: a oneway TRANSACTION
  // without descriptors, which may go out in one send with others (see "Sending").
  [[nodiscard]] binder_status_t sendFrame(const OutgoingFrame& frame, bool mayJoin = false)
      EXCLUDES(mutex_, writeMutex_, joinedMutex_, answersMutex_);
  // The queued frame's part of sendFrame: sends it, or waits for whoever does.
  [[nodiscard]] binder_status_t sendJoined(const OutgoingFrame& frame)
      EXCLUDES(mutex_, writeMutex_, joinedMutex_, answersMutex_);
  // Sends the oldest queued frames as one send and releases their callers. kDone also when none
  // were queued.
  [[nodiscard]] binder_base::IoStatus sendJoinedBatch() REQUIRES(writeMutex_)
      EXCLUDES(joinedMutex_);
  // Follows every release of the write lock: the LOOKUP answers queued meanwhile, then the turn
  // of the oldest queued frame.
  void afterWrite() EXCLUDES(mutex_, writeMutex_, joinedMutex_, answersMutex_);
  // The second half of afterWrite: wakes the caller of the oldest queued frame to take its turn.
  void handJoinedTurn() EXCLUDES(joinedMutex_);
  // sendFrame for frames whose sender has nothing to do when they fail: the failure has killed
  // the connection, which ends every wait on it.
  void sendOrKill(const OutgoingFrame& frame)
      EXCLUDES(mutex_, writeMutex_, joinedMutex_, answersMutex_);
  // Builds the object table of an outgoing parcel (its binders and file descriptors, in slot
  // order), lists the descriptors to pass with it and counts the nodes it sends. Nothing is
  // counted when it fails: STATUS_FAILED_TRANSACTION (the frame would not fit, or a oneway
  // call found no room), STATUS_FDS_NOT_ALLOWED (more descriptors than a transaction may
  // carry), STATUS_DEAD_OBJECT. `oneway`: a oneway TRANSACTION, whose room is taken before
  // anything is counted.
  [[nodiscard]] binder_status_t exportObjects(const AParcel& parcel, FrameKind kind, bool oneway,
                                              std::vector<WireObject>* out,
                                              std::vector<int>* descriptors) EXCLUDES(mutex_);
  // Takes `bytes` of the peer's oneway room, waiting up to kOnewayRoomWaitMs for credit.
  [[nodiscard]] binder_status_t reserveOnewayRoom(size_t bytes) EXCLUDES(mutex_);
  [[nodiscard]] binder_status_t sendReply(uint64_t transactionId, binder_status_t status,
                                          const AParcel* reply) EXCLUDES(mutex_);
  // sendReply where the caller's part ends with the reply, whether it went out or not.
  void replyOrKill(uint64_t transactionId, binder_status_t status, const AParcel* reply)
      EXCLUDES(mutex_);
  friend void runIncoming(IncomingTransaction transaction);

  // ---- Reading: the one seam every frame comes in through. The caller holds the reader role.
  // Reads until a frame is in (`wait`: blocking; else only what is ready) and routes every
  // whole frame buffered. Kills the connection on a bad stream.
  void readTurn(bool wait, ReadTurn* turn) EXCLUDES(mutex_);
  // The end of a turn's routing: unless it found `violation` or a malformed frame, counts what
  // the FrameReader holds against the budget. The turn's violation, if any.
  const char* accountHeldBytes(const char* violation, FrameReader::Result result) REQUIRES(mutex_);
  // Re-arms the socket in the epoll set when the pool serves it and it is not armed.
  void rearm() REQUIRES(mutex_);
  // A calling thread takes the free reader role for one turn (`waitMs` < 0: blocking until a
  // frame is in; else polling that long for bytes first), queues the work it finds on the pool
  // and gives the role back, waking another waiter than the call `except` (0: none). Lets
  // mutex_ go while it reads and holds it again when it returns.
  void readTurnAsCaller(int waitMs, uint64_t except = 0) REQUIRES(mutex_);

  // The reader role was given back: wakes one sleeping waiter other than `except` to take it.
  void passReading(uint64_t except = 0) REQUIRES(mutex_);

  // Waiting for the reply to the call `transactionId` (registered in waiters_) until its
  // deadline; reads the connection itself whenever nobody else does. A call that times out is
  // remembered in abandoned_, so that its late reply is discarded rather than taken for a
  // protocol violation.
  [[nodiscard]] binder_status_t awaitReply(uint64_t transactionId, AParcel* reply) EXCLUDES(mutex_);
  // The entry of the call `transactionId`, which its own waiting thread has not erased yet.
  Waiter& waiterFor(uint64_t transactionId) REQUIRES(mutex_);
  // Sends a LOOKUP answer without waiting for room (see "Failure"); the frame is queued when
  // another thread writes, and that thread sends it when it is done.
  void sendAnswerAtOnce(std::vector<uint8_t> frame)
      EXCLUDES(mutex_, writeMutex_, joinedMutex_, answersMutex_);
  // Sends the queued LOOKUP answers, if the write lock is free; never waits. Called only by
  // afterWrite, which hands the queued frames their turn after it.
  void flushAnswers() EXCLUDES(mutex_, writeMutex_, answersMutex_);
  // Draws on (or gives back to) the shared BufferBudget what this connection holds beyond
  // kFreeBufferedBytes; false when the budget cannot cover it.
  [[nodiscard]] bool rebalanceBudget() REQUIRES(mutex_);
  uint64_t nestedInFor() const;

  // Routing. A protocol violation returns its reason (the caller kills the connection with it),
  // else null.
  const char* route(Frame frame, ReadTurn* turn) REQUIRES(mutex_);
  const char* routeTransaction(TransactionFrame t, ReadTurn* turn) REQUIRES(mutex_);
  const char* routeReply(ReplyFrame r, ReadTurn* turn) REQUIRES(mutex_);
  const char* routeDecRefs(const DecRefsFrame& d, ReadTurn* turn) REQUIRES(mutex_);
  const char* routeLookup(LookupFrame l) REQUIRES(mutex_);
  const char* routeCredit(const CreditFrame& c) REQUIRES(mutex_);
  // Runs on the background thread: answers a peer's LOOKUP.
  void answerLookup(uint64_t transactionId, const std::string& instance, size_t charged)
      EXCLUDES(mutex_);
  // The peer's HELLO, read by the reader: false when the connection must be killed.
  [[nodiscard]] bool takeHello(const HelloFrame& hello) EXCLUDES(mutex_);
  // Turns wire objects into parcel objects, and the descriptors received with them (one for
  // each kFileDescriptor entry, in order) into the parcel's descriptors; on failure returns
  // false and leaves nothing registered (references taken so far go to `released`, the
  // descriptors are closed).
  [[nodiscard]] bool importObjects(binder_base::ParcelBytes* data,
                                   const std::vector<WireObject>& wire,
                                   std::vector<binder_base::UniqueFd> received,
                                   std::vector<binder_host::ParcelObject>* out,
                                   std::vector<binder_host::ParcelDescriptor>* descriptorsOut,
                                   std::vector<binder_host::StrongBinder>* released)
      REQUIRES(mutex_);
  binder_host::StrongBinder localNode(uint64_t id) const REQUIRES(mutex_);
  binder_host::StrongBinder proxyFor(uint64_t id, const std::string& descriptor, int32_t stability)
      REQUIRES(mutex_);
  // Marks dead and collects what must be let go. False if already dead.
  [[nodiscard]] bool markDead(const char* reason, std::vector<binder_host::StrongBinder>* released,
                              std::vector<binder_host::StrongBinder>* proxies,
                              std::deque<IncomingTransaction>* dropped) REQUIRES(mutex_);

  const binder_base::UniqueFd fd_;
  const PeerCredentials peer_;
  const uint64_t id_;
  const int64_t createdAtMs_;
  std::atomic<int64_t> partialSinceMs_{0};  // see "Locks" for each atomic

  // The connection's state (see "Lock order" above).
  mutable binder_base::Mutex mutex_;
  bool dead_ GUARDED_BY(mutex_) = false;
  std::string killReason_ GUARDED_BY(mutex_);
  bool established_ GUARDED_BY(mutex_) = false;
  bool reading_ GUARDED_BY(mutex_) = false;     // someone holds the reader role
  bool poolServed_ GUARDED_BY(mutex_) = false;  // in the pool's epoll set
  bool armed_ GUARDED_BY(mutex_) = false;  // armed there (one-shot: disarmed by the event it gives)
  uint64_t nextTransactionId_ GUARDED_BY(mutex_) = 1;
  uint64_t nextNodeId_ GUARDED_BY(mutex_) = 1;
  std::unordered_map<uint64_t, Waiter> waiters_ GUARDED_BY(mutex_);  // by transaction id
  // Two-way calls that timed out, replies to discard.
  std::unordered_set<uint64_t> abandoned_ GUARDED_BY(mutex_);
  std::unordered_map<uint64_t, Node> nodes_ GUARDED_BY(mutex_);
  std::unordered_map<const AIBinder*, uint64_t> nodeIds_ GUARDED_BY(mutex_);
  std::unordered_map<uint64_t, ProxyEntry> proxies_ GUARDED_BY(mutex_);
  // Proxies being destroyed whose node came again meanwhile (a new proxy took their entry):
  // the times each received the node, still to give back.
  std::unordered_map<const binder_host::ProxyBinder*, uint32_t> retiringProxies_ GUARDED_BY(mutex_);
  size_t queuedIncomingBytes_ GUARDED_BY(mutex_) = 0;
  size_t readerHeldBytes_ GUARDED_BY(mutex_) =
      0;                                       // what the FrameReader holds, as of the last turn
  size_t budgetDrawn_ GUARDED_BY(mutex_) = 0;  // taken from BufferBudget
  // Oneway room, as sender: what the peer announced, and our frames it has not credited back.
  uint32_t peerOnewayRoom_ GUARDED_BY(mutex_) = 0;
  size_t onewayInFlight_ GUARDED_BY(mutex_) = 0;
  std::condition_variable roomChanged_;  // a CREDIT came, the role was given back, or death
  // As receiver: what we announced, the peer's frames queued, and those started, not credited.
  const uint32_t ownOnewayRoom_;
  size_t onewayQueued_ GUARDED_BY(mutex_) = 0;
  size_t creditOwed_ GUARDED_BY(mutex_) = 0;

  FrameReader reader_;  // touched only by the thread holding the reader role
  // Room for a turn's oneway calls, kept across turns (reader role only).
  std::vector<IncomingTransaction> onewayScratch_;

  binder_base::Mutex writeMutex_ ACQUIRED_BEFORE(joinedMutex_, answersMutex_);
  std::atomic<uint64_t> sendsMade_{0};
  mutable binder_base::Mutex joinedMutex_;
  // Oneway frames waiting to join a send, oldest first.
  std::deque<JoinedFrame*> joined_ GUARDED_BY(joinedMutex_);
  std::atomic<bool> joinedPending_{false};  // joined_ is not empty
  binder_base::Mutex answersMutex_;
  // LOOKUP answers waiting for the write lock.
  std::deque<std::vector<uint8_t>> answers_ GUARDED_BY(answersMutex_);
  std::atomic<bool> answersPending_{false};  // answers_ is not empty
};

// Most bytes of incoming transactions a connection may have queued before it is killed.
constexpr size_t kMaxQueuedIncomingBytes = 64 * 1024 * 1024;
// What each file descriptor of a queued transaction counts against that cap, so that a peer
// can keep at most 1024 of them open in this process by queueing calls.
constexpr size_t kDescriptorQueueCharge = 64 * 1024;
// What a queued LOOKUP counts against that cap beyond its name (the task that answers it).
constexpr size_t kLookupQueueCharge = 256;

// How long a oneway call that finds the peer's room full waits for credit before it fails.
constexpr int kOnewayRoomWaitMs = 5;

// How long a pool reader in a oneway stream keeps reading after the last frame, and a oneway
// batch waits for its next call (see "Reading").
constexpr int kStreamSpinUs = 50;

// A write that makes no progress for this long kills the connection (the peer stopped reading).
constexpr int kWriteStallMs = 10000;

// Most bytes of queued oneway frames one send takes beyond its first frame (see "Sending"): what
// the receiver takes in per receive.
constexpr size_t kMaxJoinedBytes = 64 * 1024;

// Two-way calls that timed out whose replies may still come; beyond this the peer is taken for
// stuck and the connection is killed, so that the record of them stays small.
constexpr size_t kMaxAbandonedCalls = 1024;

// Steady-clock milliseconds: the clock of createdAtMs() and partialSinceMs().
[[nodiscard]] int64_t steadyNowMs();

}  // namespace binder_transport
