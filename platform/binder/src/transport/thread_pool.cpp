#include "thread_pool.h"

#include <system_error>
#include <thread>
#include <utility>

#include "process_state.h"

namespace binder_transport {

ThreadPool& ThreadPool::instance() {
  static ThreadPool* const pool = new ThreadPool();
  return *pool;
}

bool ThreadPool::setMaxThreads(uint32_t count) {
  std::lock_guard<std::mutex> lock(mu_);
  max_threads_ = count;
  return true;
}

void ThreadPool::start() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (started_) return;
    started_ = true;
    // Work that queued up before the pool existed.
    while (work_.size() > idle_ && spawned_ < max_threads_ + 1) spawnWorkerLocked();
  }
  ProcessState::instance().startIo();
}

bool ThreadPool::started() const {
  std::lock_guard<std::mutex> lock(mu_);
  return started_;
}

void ThreadPool::join() {
  start();
  serve();
}

void ThreadPool::post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mu_);
  work_.push_back(std::move(task));
  if (started_ && work_.size() > idle_ && spawned_ < max_threads_ + 1) spawnWorkerLocked();
  work_cv_.notify_one();
}

void ThreadPool::spawnWorkerLocked() {
  try {
    std::thread([this]() { serve(); }).detach();
    ++spawned_;
  } catch (const std::system_error&) {
    // Out of threads: the work waits for one of the running ones.
  }
}

void ThreadPool::serve() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(mu_);
      ++idle_;
      work_cv_.wait(lock, [this]() { return !work_.empty(); });
      --idle_;
      task = std::move(work_.front());
      work_.pop_front();
    }
    task();
  }
}

void ThreadPool::postOneway(IncomingTransaction transaction) {
  const AIBinder* target = transaction.target.get();
  {
    std::lock_guard<std::mutex> lock(oneway_mu_);
    OnewayQueue& queue = oneway_[target];
    queue.pending.push_back(std::move(transaction));
    if (queue.running) return;
    queue.running = true;
  }
  post([this, target]() { runNextOneway(target); });
}

void ThreadPool::runNextOneway(const AIBinder* target) {
  IncomingTransaction next;
  {
    std::lock_guard<std::mutex> lock(oneway_mu_);
    OnewayQueue& queue = oneway_[target];
    next = std::move(queue.pending.front());
    queue.pending.pop_front();
  }
  runIncoming(std::move(next));
  {
    std::lock_guard<std::mutex> lock(oneway_mu_);
    auto queue = oneway_.find(target);
    if (queue->second.pending.empty()) {
      oneway_.erase(queue);
      return;
    }
  }
  // Back of the work queue rather than a loop here, so one busy object cannot hold a thread.
  post([this, target]() { runNextOneway(target); });
}

void ThreadPool::postBackground(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(background_mu_);
  background_.push_back(std::move(task));
  if (!background_started_) {
    try {
      std::thread([this]() { serveBackground(); }).detach();
      background_started_ = true;
    } catch (const std::system_error&) {
      // Retried with the next task.
    }
  }
  background_cv_.notify_one();
}

void ThreadPool::serveBackground() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(background_mu_);
      background_cv_.wait(lock, [this]() { return !background_.empty(); });
      task = std::move(background_.front());
      background_.pop_front();
    }
    task();
  }
}

}  // namespace binder_transport
