#include "thread_pool.h"

#include <errno.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "base/peer_limits.h"
#include "process_state.h"

namespace binder_transport {

using binder_base::MutexLock;
using binder_base::TransportLimits;
using binder_base::transportLimits;

namespace {

// One step of a short busy wait: tells the CPU this is a spin, without giving up the thread.
inline void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#else
  std::this_thread::yield();
#endif
}

}  // namespace

ThreadPool& ThreadPool::instance() {
  static ThreadPool* const pool = new ThreadPool();
  return *pool;
}

ThreadPool::ThreadPool()
    : epollFd_(::epoll_create1(EPOLL_CLOEXEC)),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      sweepFd_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {}

bool ThreadPool::setMaxThreads(uint32_t count) {
  MutexLock lock(mutex_);
  maxThreads_ = count;
  return true;
}

void ThreadPool::start() {
  {
    MutexLock lock(mutex_);
    if (started_.load()) return;
    started_.store(true);
    goLive();
    spawnWorker();
  }
  ProcessState::instance().startServing();
}

void ThreadPool::goLive() {
  if (live_.load()) return;
  live_.store(true);
  watch(wakeFd_.get(), key(Source::kWake, 0), /*armed=*/true);
  if (sweepFd_) {
    const TransportLimits& limits = transportLimits();
    const long tickMs =
        std::clamp<long>(std::min(limits.handshakeTimeoutMs, limits.frameTimeoutMs) / 4, 1, 250);
    itimerspec every{};
    every.it_interval.tv_sec = tickMs / 1000;
    every.it_interval.tv_nsec = (tickMs % 1000) * 1000000;
    every.it_value = every.it_interval;
    // Cannot fail on a valid timer with these values.
    static_cast<void>(::timerfd_settime(sweepFd_.get(), 0, &every, nullptr));
    watch(sweepFd_.get(), key(Source::kSweep, 0), /*armed=*/true);
  }
  if (!work_.empty()) signal();  // tasks queued before: a polling thread learns of them
}

int ThreadPool::setupPolling() {
  if (!epollFd_ || !wakeFd_) return -1;
  {
    MutexLock lock(mutex_);
    polling_.store(true);
    goLive();
  }
  ProcessState::instance().startServing();
  return epollFd_.get();
}

binder_status_t ThreadPool::handlePolled() {
  if (!polling_.load()) return STATUS_INVALID_OPERATION;
  for (int i = 0; i < kPolledTurns && turn(/*timeoutMs=*/0); ++i) {
  }
  return STATUS_OK;
}

bool ThreadPool::started() const { return started_.load(); }

void ThreadPool::join() {
  start();
  serve();
}

// =================================================================================================
// Tasks

void ThreadPool::post(std::function<void()> task) {
  {
    MutexLock lock(mutex_);
    work_.push_back(std::move(task));
    if (!live_.load()) return;
  }
  wakeOne();
}

void ThreadPool::post(IncomingWork work) {
  auto holder = std::make_shared<IncomingWork>(std::move(work));
  post([holder]() { holder->run(); });
}

void ThreadPool::signal() {
  const uint64_t one = 1;
  ssize_t written = 0;
  do {
    written = ::write(wakeFd_.get(), &one, sizeof one);
  } while (written < 0 && errno == EINTR);
}

void ThreadPool::wakeOne() {
  signal();
  if (idle_.load() == 0) aboutToWork();
}

bool ThreadPool::popTask(std::function<void()>* task) {
  bool more = false;
  {
    MutexLock lock(mutex_);
    if (work_.empty()) return false;
    *task = std::move(work_.front());
    work_.pop_front();
    more = !work_.empty();
  }
  if (more) wakeOne();  // the wake-up that brought us covered one task
  return true;
}

void ThreadPool::spawnWorker() {
  try {
    ++idle_;  // counts as waiting from now, so that a burst spawns one thread, not many
    std::thread([this]() {
      --idle_;
      serve();
    }).detach();
    ++spawned_;
  } catch (const std::system_error&) {
    --idle_;
    // Out of threads: the work waits for one of the running ones.
  }
}

void ThreadPool::aboutToWork() {
  if (!started_.load() || idle_.load() > 0) return;
  MutexLock lock(mutex_);
  if (idle_.load() == 0 && spawned_ < maxThreads_ + 1) spawnWorker();
}

void ThreadPool::serve() {
  // Whether the turn found work does not matter: a pool thread serves the next one either way.
  for (;;) static_cast<void>(turn(/*timeoutMs=*/-1));
}

bool ThreadPool::turn(int timeoutMs) {
  std::function<void()> task;
  if (popTask(&task)) {
    aboutToWork();
    task();
    return true;
  }
  epoll_event event{};
  // Only a thread that blocks on the set counts as waiting there (a polling one does not).
  const bool waits = timeoutMs != 0;
  if (waits) ++idle_;
  const int n = ::epoll_wait(epollFd_.get(), &event, 1, timeoutMs);
  if (waits) --idle_;
  if (n <= 0) return false;  // nothing ready, or EINTR
  const auto source = static_cast<Source>(event.data.u64 & 3);
  const uint64_t id = event.data.u64 >> 2;
  switch (source) {
    case Source::kWake: {
      uint64_t count = 0;
      while (::read(wakeFd_.get(), &count, sizeof count) < 0 && errno == EINTR) {
      }
      arm(wakeFd_.get(), event.data.u64);
      // The task is taken in this same turn: popTask signals again for any left behind it, so
      // the set never goes quiet while tasks wait (a polling thread may stop after this turn).
      if (popTask(&task)) {
        aboutToWork();
        task();
      }
      break;
    }
    case Source::kListener:
      ProcessState::instance().acceptOn(static_cast<int>(id));
      break;
    case Source::kSweep: {
      uint64_t ticks = 0;
      while (::read(sweepFd_.get(), &ticks, sizeof ticks) < 0 && errno == EINTR) {
      }
      arm(sweepFd_.get(), event.data.u64);
      ProcessState::instance().sweep();
      break;
    }
    case Source::kConnection:
      if (std::shared_ptr<Connection> connection = ProcessState::instance().connectionById(id)) {
        connection->serveReadable();
      }
      break;
  }
  return true;
}

// =================================================================================================
// The epoll set

void ThreadPool::watch(int fd, uint64_t key, bool armed) {
  epoll_event event{};
  event.events = (armed ? static_cast<uint32_t>(EPOLLIN) : 0u) | EPOLLONESHOT;
  event.data.u64 = key;
  static_cast<void>(::epoll_ctl(epollFd_.get(), EPOLL_CTL_ADD, fd, &event));  // see the header
}

void ThreadPool::arm(int fd, uint64_t key) {
  epoll_event event{};
  event.events = EPOLLIN | EPOLLONESHOT;
  event.data.u64 = key;
  static_cast<void>(::epoll_ctl(epollFd_.get(), EPOLL_CTL_MOD, fd, &event));
}

void ThreadPool::disarm(int fd, uint64_t key) {
  epoll_event event{};
  event.events = EPOLLONESHOT;
  event.data.u64 = key;
  static_cast<void>(::epoll_ctl(epollFd_.get(), EPOLL_CTL_MOD, fd, &event));
}

void ThreadPool::unwatch(int fd) {
  epoll_event event{};
  static_cast<void>(::epoll_ctl(epollFd_.get(), EPOLL_CTL_DEL, fd, &event));
}

// =================================================================================================
// Oneway queues

void ThreadPool::enqueueOneways(std::vector<IncomingTransaction>* calls, WorkList* work) {
  {
    MutexLock lock(onewayMutex_);
    for (IncomingTransaction& call : *calls) {
      const AIBinder* target = call.target.get();
      OnewayQueue& queue = oneway_[target];
      queue.pending.push_back(std::move(call));
      queue.arrivals.fetch_add(1, std::memory_order_relaxed);
      if (queue.running) continue;
      queue.running = true;
      IncomingWork batch;
      batch.kind = IncomingWork::Kind::kOnewayBatch;
      batch.batch = target;
      work->push_back(std::move(batch));
    }
  }
  calls->clear();
}

void ThreadPool::runOnewayBatch(const AIBinder* target) {
  std::deque<IncomingTransaction> batch;
  bool lingered = false;
  for (;;) {
    {
      MutexLock lock(onewayMutex_);
      auto queue = oneway_.find(target);
      if (queue->second.pending.empty() && !lingered) {
        // In a stream the next call is usually microseconds away: wait for it here, so that
        // the reader finds the batch running and reads on instead of sleeping (connection.h,
        // "Reading"), rather than end the batch and have the next call start another.
        lingered = true;
        const size_t seen = queue->second.arrivals.load(std::memory_order_relaxed);
        const std::atomic<size_t>& arrivals = queue->second.arrivals;
        lock.unlock();
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::microseconds(kStreamSpinUs);
        while (arrivals.load(std::memory_order_relaxed) == seen &&
               std::chrono::steady_clock::now() < until) {
          spinPause();
        }
        lock.lock();
      }
      if (queue->second.pending.empty()) {
        oneway_.erase(queue);
        return;
      }
      lingered = false;
      batch.swap(queue->second.pending);
    }
    // Each call counts as started (its credit owed to its sender) when it runs, not when it is
    // taken: like a device's buffer, the room stays taken while calls wait behind others.
    for (IncomingTransaction& call : batch) runIncoming(std::move(call));
    batch.clear();
  }
}

void IncomingWork::run() {
  if (kind == Kind::kCall) {
    runIncoming(std::move(call));
  } else {
    ThreadPool::instance().runOnewayBatch(batch);
  }
}

// =================================================================================================
// Background thread

void ThreadPool::postBackground(std::function<void()> task) {
  MutexLock lock(backgroundMutex_);
  background_.push_back(std::move(task));
  if (!backgroundStarted_) {
    try {
      std::thread([this]() {
        for (;;) {
          std::function<void()> next;
          {
            MutexLock lock(backgroundMutex_);
            lock.wait(backgroundChanged_,
                      [this]() REQUIRES(backgroundMutex_) { return !background_.empty(); });
            next = std::move(background_.front());
            background_.pop_front();
          }
          next();
        }
      }).detach();
      backgroundStarted_ = true;
    } catch (const std::system_error&) {
      // Retried with the next task.
    }
  }
  backgroundChanged_.notify_one();
}

}  // namespace binder_transport
