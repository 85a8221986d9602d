// Compiled by clang with -Wthread-safety: a small queue locked the way the tree's code locks
// (thread_annotations.h), once as written, which must compile cleanly, and once with each of the
// mistakes below (LOCK_MISTAKE, set by the test), each of which must stop the build. As written it
// must also compile with the build's own compiler, where the annotations are empty.
#include <chrono>
#include <condition_variable>
#include <deque>

#include "thread_annotations.h"

using binder_base::Mutex;
using binder_base::MutexLock;

class Queue {
 public:
  void put(int item) {
    MutexLock lock(mutex_);
    items_.push_back(item);
    changed_.notify_all();
  }

  int take() {
    MutexLock lock(mutex_);
#if LOCK_MISTAKE == 2  // a wait predicate reads guarded data and does not say it runs locked
    lock.wait(changed_, [this] { return !items_.empty(); });
#else
    lock.wait(changed_, [this]() REQUIRES(mutex_) { return !items_.empty(); });
#endif
    const int item = items_.front();
    items_.pop_front();
    lock.unlock();
    notifyTaken();
#if LOCK_MISTAKE == 4  // guarded data touched while the lock is given back
    ++taken_;
#endif
    lock.lock();
    advance();
    return item;
  }

  // False when nothing came in time.
  bool waitForItem(std::chrono::milliseconds timeout) {
    MutexLock lock(mutex_);
    return lock.waitFor(changed_, timeout, [this]() REQUIRES(mutex_) { return !items_.empty(); });
  }
  bool waitUntilTaken(std::chrono::steady_clock::time_point deadline) {
    MutexLock lock(mutex_);
    while (taken_ == 0) {
      if (lock.waitUntil(changed_, deadline) == std::cv_status::timeout) return taken_ != 0;
    }
    return true;
  }

  // A helper handed the caller's lock: it may wait on it, and gives the mutex itself back
  // around a call out.
  int takeWith(MutexLock& lock) REQUIRES(mutex_) {
    lock.wait(changed_, [this]() REQUIRES(mutex_) { return !items_.empty(); });
    mutex_.unlock();
    notifyTaken();
    mutex_.lock();
    const int item = items_.front();
    items_.pop_front();
    return item;
  }
  int takeTwo() {
    MutexLock lock(mutex_, std::defer_lock);
    notifyTaken();
    lock.lock();
    return takeWith(lock) + takeWith(lock);
  }

  bool tryCount() {
    if (!mutex_.tryLock()) return false;
    MutexLock lock(mutex_, std::adopt_lock);
    ++taken_;
    return true;
  }

  void reset() {
#if LOCK_MISTAKE == 1  // a guarded field written without its lock
    taken_ = 0;
#elif LOCK_MISTAKE == 3  // a function that requires the lock called without it
    advance();
#elif LOCK_MISTAKE == 5  // the lock taken twice: std::mutex is not recursive
    MutexLock lock(mutex_);
    MutexLock again(mutex_);
    taken_ = 0;
#elif LOCK_MISTAKE == 6  // two locks taken against their declared order
    MutexLock statistics(statisticsMutex_);
    MutexLock lock(mutex_);
    taken_ = 0;
    resets_++;
#else
    MutexLock lock(mutex_);
    MutexLock statistics(statisticsMutex_);
    taken_ = 0;
    resets_++;
#endif
  }

  int resets() {
    MutexLock statistics(statisticsMutex_);
    return resets_;
  }

 private:
  void advance() REQUIRES(mutex_) { ++taken_; }
  void notifyTaken() EXCLUDES(mutex_) {}

  Mutex mutex_ ACQUIRED_BEFORE(statisticsMutex_);
  std::condition_variable changed_;
  std::deque<int> items_ GUARDED_BY(mutex_);
  int taken_ GUARDED_BY(mutex_) = 0;
  Mutex statisticsMutex_;
  int resets_ GUARDED_BY(statisticsMutex_) = 0;
};

int main() {
  Queue queue;
  queue.put(1);
  queue.reset();
  queue.put(2);
  queue.put(3);
  const bool waited = queue.waitForItem(std::chrono::milliseconds(1)) &&
                      queue.waitUntilTaken(std::chrono::steady_clock::now());
  return queue.take() + queue.takeTwo() + queue.resets() + (queue.tryCount() && waited ? 0 : 1);
}
