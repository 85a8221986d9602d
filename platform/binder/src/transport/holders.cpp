/*
 * Counts how often each binder was added and not yet removed, and reports a watched binder's moves
 * between zero and nonzero. Counts, watched set and observer share one lock, held during observer
 * calls so that reports keep the order of the changes.
 */
#include "holders.h"

namespace binder_transport {

using binder_base::MutexLock;

RemoteHolders& RemoteHolders::instance() {
  static RemoteHolders* const holders = new RemoteHolders();
  return *holders;
}

void RemoteHolders::add(const AIBinder* binder) {
  MutexLock lock(mutex_);
  if (++counts_[binder] == 1 && observer_ != nullptr && watched_.count(binder) != 0) {
    observer_(binder, true);
  }
}

void RemoteHolders::remove(const AIBinder* binder) {
  MutexLock lock(mutex_);
  auto at = counts_.find(binder);
  if (at == counts_.end()) return;
  if (--at->second > 0) return;
  counts_.erase(at);
  if (observer_ != nullptr && watched_.count(binder) != 0) observer_(binder, false);
}

size_t RemoteHolders::count(const AIBinder* binder) const {
  MutexLock lock(mutex_);
  auto at = counts_.find(binder);
  return at != counts_.end() ? at->second : 0;
}

size_t RemoteHolders::watch(const AIBinder* binder) {
  MutexLock lock(mutex_);
  watched_.insert(binder);
  auto at = counts_.find(binder);
  const size_t held = at != counts_.end() ? at->second : 0;
  // Told here, in order with the changes to come, rather than by the caller after the lock.
  if (held > 0 && observer_ != nullptr) observer_(binder, true);
  return held;
}

void RemoteHolders::setObserver(Observer observer) {
  MutexLock lock(mutex_);
  // Nothing is replayed here: a binder already watched and held is reported only at its next
  // change, so set the observer before calling watch().
  observer_ = observer;
}

}  // namespace binder_transport
