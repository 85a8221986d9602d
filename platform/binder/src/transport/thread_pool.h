// The process's binder threads: the pool that runs incoming transactions, the per-object
// queues that keep oneway calls in order, and one background thread for death notices.
//
// Nothing starts at load. Incoming work queues up until the process starts the pool
// (ABinderProcess_startThreadPool) or joins it; from then on up to max + 1 pool threads are
// spawned as work arrives (the device's main pool thread plus the configured maximum), and any
// thread that joins serves as well. The background thread is started on first use.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "connection.h"

namespace binder_transport {

class ThreadPool {
 public:
  // The process's pool; lives for the rest of the process (never destroyed, so threads still
  // running at exit never see it go).
  static ThreadPool& instance();

  bool setMaxThreads(uint32_t count);
  // Starts the pool and the I/O thread; later calls do nothing.
  void start();
  bool started() const;
  // Serves transactions on the calling thread for good.
  [[noreturn]] void join();

  // Queues an incoming two-way transaction (or any task) for a pool thread.
  void post(std::function<void()> task);
  // Queues a oneway transaction behind the earlier ones for the same target.
  void postOneway(IncomingTransaction transaction);
  // Runs `task` on the background thread (death notices, releasing objects a reader let go).
  void postBackground(std::function<void()> task);

 private:
  ThreadPool() = default;
  void spawnWorkerLocked();
  [[noreturn]] void serve();
  void runNextOneway(const AIBinder* target);
  [[noreturn]] void serveBackground();

  mutable std::mutex mu_;
  std::condition_variable work_cv_;
  std::deque<std::function<void()>> work_;
  uint32_t max_threads_ = 15;
  uint32_t spawned_ = 0;
  uint32_t idle_ = 0;
  bool started_ = false;

  // Oneway transactions per target, in arrival order; `running` while one of them is queued or
  // runs on a pool thread.
  struct OnewayQueue {
    bool running = false;
    std::deque<IncomingTransaction> pending;
  };
  std::mutex oneway_mu_;
  std::unordered_map<const AIBinder*, OnewayQueue> oneway_;

  std::mutex background_mu_;
  std::condition_variable background_cv_;
  std::deque<std::function<void()>> background_;
  bool background_started_ = false;
};

}  // namespace binder_transport
