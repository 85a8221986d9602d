// Locks the compiler checks: clang's thread-safety annotations, and a mutex and scoped lock that
// carry them. Every target built with the tree's strict warnings (zeld_strict_warnings) gets
// -Wthread-safety and -Wthread-safety-beta under clang, errors in the presets: a guarded member
// touched without its lock, a function called without the lock it requires, or two locks taken
// against their declared order stops the build (tests/bindings_guards/lock_annotations.cpp
// shows each). Under GCC the annotations are empty and the types are thin wrappers of <mutex>.
//
// How to annotate:
// - Every mutex is a `Mutex`, taken with a `MutexLock` (never std::lock_guard or
//   std::unique_lock: the analysis cannot see those). Each member a mutex protects is declared
//   beside it `GUARDED_BY(mutex_)`; a pointer whose target it protects `PT_GUARDED_BY(mutex_)`.
//   Guarded data lives in the object that owns its mutex: a field of another object guarded by
//   "our" lock is moved into the lock's owner.
// - A member function called with the lock already held says so with `REQUIRES(mutex_)` (no
//   `...Locked` suffix, no "call with the lock held" comment); one that takes the lock itself
//   and must not be entered with it held says `EXCLUDES(mutex_)` where that matters.
// - A lambda that runs under the caller's lock, such as a wait predicate, is annotated too:
//   `lock.wait(changed_, [this]() REQUIRES(mutex_) { return done_; });`.
// - Code that drops the lock in the middle (to call out, to block on I/O) uses the lock's
//   unlock() and lock(); the analysis then rejects guarded access in the unlocked stretch. A
//   helper that is handed the lock and drops it releases the `Mutex` itself (`mutex_.unlock()`
//   ... `mutex_.lock()`) under its `REQUIRES(mutex_)`.
// - A try-lock is `if (!mutex_.tryLock()) return; MutexLock lock(mutex_, std::adopt_lock);`.
//   A lock held on some paths only (std::unique_lock's owns_lock()) cannot be followed: give
//   each path its own scope.
// - Lock order: where two locks of one class nest, the outer one is declared
//   `ACQUIRED_BEFORE(inner_)` (or the inner one `ACQUIRED_AFTER(outer_)`); an order across
//   objects, and a lock that must not be held while calling out (a callback, a transaction), is
//   a comment at the mutex.
// - NO_THREAD_SAFETY_ANALYSIS only on a function whose locking the analysis cannot follow, with
//   a one-line comment saying why; never to quiet a warning that points at a real race.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

#if defined(__clang__)
#define ZELD_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ZELD_THREAD_ANNOTATION(x)
#endif

// A type that is a lock ("mutex") or a scoped holder of one.
#define CAPABILITY(x) ZELD_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY ZELD_THREAD_ANNOTATION(scoped_lockable)
// Data read or written only with the lock held; for a pointer, the data it points to.
#define GUARDED_BY(x) ZELD_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) ZELD_THREAD_ANNOTATION(pt_guarded_by(x))
// The order in which two locks are taken when both are held.
#define ACQUIRED_BEFORE(...) ZELD_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define ACQUIRED_AFTER(...) ZELD_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
// A function entered with the locks held (exclusively or shared), and left with them held.
#define REQUIRES(...) ZELD_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define REQUIRES_SHARED(...) ZELD_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
// A function that takes or gives back the locks (no argument: the object itself).
#define ACQUIRE(...) ZELD_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) ZELD_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
// A function that takes the lock when it returns `result`.
#define TRY_ACQUIRE(...) ZELD_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
// A function that must not be entered with the locks held (it takes them itself).
#define EXCLUDES(...) ZELD_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// A function that answers a reference to the lock, so that callers can name it.
#define RETURN_CAPABILITY(x) ZELD_THREAD_ANNOTATION(lock_returned(x))
// Turns the analysis off for one function (see the rules above).
#define NO_THREAD_SAFETY_ANALYSIS ZELD_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace binder_base {

// std::mutex, as a lock the analysis knows. Not recursive.
class CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }
  bool tryLock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

 private:
  friend class MutexLock;
  std::mutex mutex_;
};

// Holds a Mutex for its scope, like std::unique_lock: it may give the lock back and take it
// again in the middle, and waits on condition variables (each wait gives the lock back while it
// blocks and holds it again when it returns, as the analysis assumes).
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  // Takes over a lock the caller holds already (after a successful tryLock).
  MutexLock(Mutex& mutex, std::adopt_lock_t) REQUIRES(mutex)
      : lock_(mutex.mutex_, std::adopt_lock) {}
  // Starts without the lock; lock() takes it.
  MutexLock(Mutex& mutex, std::defer_lock_t) EXCLUDES(mutex)
      : lock_(mutex.mutex_, std::defer_lock) {}
  ~MutexLock() RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  void lock() ACQUIRE() { lock_.lock(); }
  void unlock() RELEASE() { lock_.unlock(); }

  void wait(std::condition_variable& changed) { changed.wait(lock_); }
  // `ready` runs with the lock held: annotate a lambda that reads guarded data REQUIRES.
  template <typename Predicate>
  void wait(std::condition_variable& changed, Predicate ready) {
    changed.wait(lock_, std::move(ready));
  }
  template <typename Rep, typename Period>
  std::cv_status waitFor(std::condition_variable& changed,
                         const std::chrono::duration<Rep, Period>& timeout) {
    return changed.wait_for(lock_, timeout);
  }
  // False when `timeout` passed with `ready` still false.
  template <typename Rep, typename Period, typename Predicate>
  bool waitFor(std::condition_variable& changed, const std::chrono::duration<Rep, Period>& timeout,
               Predicate ready) {
    return changed.wait_for(lock_, timeout, std::move(ready));
  }
  template <typename Clock, typename Duration>
  std::cv_status waitUntil(std::condition_variable& changed,
                           const std::chrono::time_point<Clock, Duration>& deadline) {
    return changed.wait_until(lock_, deadline);
  }
  // False when `deadline` passed with `ready` still false.
  template <typename Clock, typename Duration, typename Predicate>
  bool waitUntil(std::condition_variable& changed,
                 const std::chrono::time_point<Clock, Duration>& deadline, Predicate ready) {
    return changed.wait_until(lock_, deadline, std::move(ready));
  }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace binder_base
