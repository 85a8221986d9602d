// The process's binder threads: the pool that reads connections and runs incoming
// transactions, the per-object queues that keep oneway calls in order, and one background
// thread for death notices and lookups.
//
// Design
// ======
// Pool threads wait together on one epoll set holding every listener and connection socket,
// each armed one-shot, plus an eventfd for queued tasks. The thread an event wakes handles it:
// for a connection it takes the reader role, reads and routes what came, gives the role back
// (re-arming the socket, so another thread can read the next frame meanwhile) and runs the call
// it read, sending the reply itself (connection.h, "Reading"). So a call costs one wake-up on
// the serving side, and nothing is handed from thread to thread on the way.
//
// Oneway calls to one object run one at a time, in the order sent: the reader appends each to
// the object's queue; when the queue was idle, running it is work for the reader, and the
// thread that runs it runs every call queued behind (a batch, in order), including those other
// readers append meanwhile, with no wake-up per call. A batch whose queue runs dry waits up to
// kStreamSpinUs for the next call before it ends: in a stream, the reader then finds the batch
// still running and reads on (connection.h, "Reading") instead of sleeping until the sender's
// next frame wakes it, which would cost the sender a wake-up per call.
//
// The set also holds a timer that ticks while it is live (every quarter of the shortest of the
// handshake and frame deadlines, at most every 250 ms); the thread it wakes runs
// ProcessState::sweep, which closes connections past those deadlines.
//
// Nothing starts at load. Incoming work queues up until the process starts the pool
// (ABinderProcess_startThreadPool) or joins it; from then on one thread waits, and another is
// spawned whenever the last waiting one goes to run work, up to max + 1 pool threads (the
// device's main pool thread plus the configured maximum); any thread that joins serves as
// well. The background thread is started on first use.
//
// Polling
// =======
// A process that serves on its own event loop (ABinderProcess_setupPolling) starts no pool
// thread: setting up polling puts the sources into the set as starting the pool does, and the
// descriptor it hands out is the epoll set's own. With one-shot arming, the set is readable
// exactly while an armed source is ready (a listener with a connection to accept, a connection
// with bytes, the eventfd with a queued task), so it stays readable while work is pending and
// nobody has taken it. ABinderProcess_handlePolledCommands runs, on the calling thread, the turns
// a pool thread would (turn(): a queued task, or one event of the set, read and run), without
// blocking, until none is left or kPolledTurns have run; what is left keeps the set readable.
// A thread that polls is never counted as waiting on the set and spawns no thread. Polling and a
// started pool may be mixed: each event goes to one thread, whichever takes it first.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/unique_fd.h"
#include "connection.h"
#include "thread_annotations.h"

#include <android/binder_status.h>

namespace binder_transport {

// Most turns one ABinderProcess_handlePolledCommands runs before it returns to the event loop.
constexpr int kPolledTurns = 64;

class ThreadPool {
 public:
  // The process's pool; lives for the rest of the process (never destroyed, so threads still
  // running at exit never see it go).
  static ThreadPool& instance();

  [[nodiscard]] bool setMaxThreads(uint32_t count);
  // Starts the pool (its threads, and ProcessState's sockets in the epoll set); later calls do
  // nothing.
  void start();
  [[nodiscard]] bool started() const;
  // Serves on the calling thread for good.
  [[noreturn]] void join();

  // Makes the set live without starting a thread (see "Polling"); its descriptor, or -1 if the
  // set could not be made. Later calls give the same descriptor.
  [[nodiscard]] int setupPolling();
  // Runs the pending turns on the calling thread without blocking (see "Polling").
  // STATUS_INVALID_OPERATION before setupPolling.
  [[nodiscard]] binder_status_t handlePolled();

  // Queues a task for a pool thread (before the pool starts: until it does).
  void post(std::function<void()> task);
  void post(IncomingWork work);
  // Queues oneway transactions (emptying `calls`), each behind the earlier ones for the same
  // target. For each queue that was idle, a batch for it is appended to `work`: the caller then
  // owns running it (IncomingWork::run, here or on the pool).
  void enqueueOneways(std::vector<IncomingTransaction>* calls, WorkList* work);
  // Runs the target's queued oneway calls in order until the queue is empty, taking all that
  // are queued at once each time.
  void runOnewayBatch(const AIBinder* target);
  // Runs `task` on the background thread (death notices, lookups, releasing objects).
  void postBackground(std::function<void()> task);

  // ---- The epoll set -------------------------------------------------------------------------

  enum class Source : uint64_t { kWake = 0, kListener = 1, kConnection = 2, kSweep = 3 };
  // An event key: the source and its id (a listener's descriptor, a connection's id).
  static uint64_t key(Source source, uint64_t id) {
    return (id << 2) | static_cast<uint64_t>(source);
  }
  // Adds `fd`, armed or not. The calls below are safe from any thread; their failures (out of
  // memory) are not reported and leave the socket unwatched.
  void watch(int fd, uint64_t key, bool armed);
  // Arms `fd` for one readable event.
  void arm(int fd, uint64_t key);
  // Disarms `fd` (a waiting caller reads it).
  void disarm(int fd, uint64_t key);
  void unwatch(int fd);

  // A pool thread is about to run work: if no other thread waits on the set, spawns one while
  // the limit allows, so incoming calls still get read.
  void aboutToWork();

 private:
  ThreadPool();
  void spawnWorker() REQUIRES(mutex_);
  // Puts the eventfd into the set (signalled if tasks wait already).
  void goLive() REQUIRES(mutex_);
  [[noreturn]] void serve();
  // One turn of a pool thread: runs a queued task, or waits up to `timeoutMs` (< 0: without
  // bound) for one event of the set and handles it. False when there was nothing to do.
  [[nodiscard]] bool turn(int timeoutMs);
  [[nodiscard]] bool popTask(std::function<void()>* task) EXCLUDES(mutex_);
  void signal();
  void wakeOne();

  const binder_base::UniqueFd epollFd_;
  const binder_base::UniqueFd wakeFd_;  // eventfd: a task was queued
  // timerfd: ticks while the set is live, for the deadlines of handshakes and partial frames
  // (ProcessState::sweep).
  const binder_base::UniqueFd sweepFd_;

  // The task queue and the thread count. The pool's three locks are leaves: none is held while
  // another lock is taken, nor while a task runs (Connection::mutex_ is held around
  // postBackground, for a LOOKUP's answer). The epoll calls take no lock.
  mutable binder_base::Mutex mutex_;
  std::deque<std::function<void()>> work_ GUARDED_BY(mutex_);
  uint32_t maxThreads_ GUARDED_BY(mutex_) = 15;
  uint32_t spawned_ GUARDED_BY(mutex_) = 0;
  // Read without the lock on every turn, so atomics; started_ and live_ change only under
  // mutex_ (start, goLive), which orders them with the queue.
  std::atomic<int> idle_{0};          // pool threads waiting on the set (or about to)
  std::atomic<bool> started_{false};  // pool threads run
  std::atomic<bool> live_{false};     // the set's sources are watched (pool or polling)
  std::atomic<bool> polling_{false};

  // Oneway transactions per target, in arrival order; `running` while a thread owns the batch.
  struct OnewayQueue {
    bool running = false;
    std::deque<IncomingTransaction> pending;  // it and `running`: reached through oneway_
    std::atomic<size_t> arrivals{0};  // calls ever queued; read unlocked by a lingering batch
  };
  binder_base::Mutex onewayMutex_;
  std::unordered_map<const AIBinder*, OnewayQueue> oneway_ GUARDED_BY(onewayMutex_);

  binder_base::Mutex backgroundMutex_;
  std::condition_variable backgroundChanged_;  // a task was queued
  std::deque<std::function<void()>> background_ GUARDED_BY(backgroundMutex_);
  bool backgroundStarted_ GUARDED_BY(backgroundMutex_) = false;
};

}  // namespace binder_transport
