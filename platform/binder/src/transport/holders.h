// Which of this process's binders other processes hold, for lazy services: a process may stop
// once no other process holds any of its lazily registered services.
//
// A peer holds one of our binders while its connection keeps a node for it (connection.h: a node
// lives from the first time the binder is sent until the peer gives back every reference). A
// lookup being answered counts as a holder from the moment the published binder is taken until
// the answer is out, so that withdrawing a service (ProcessState::withdraw) cannot slip between
// a lookup finding it and the peer receiving it.
//
// The lock here is a leaf: it is taken under Connection's and ProcessState's locks and takes
// nothing else, so the observer it calls must only record and signal.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

#include "thread_annotations.h"

struct AIBinder;

namespace binder_transport {

class RemoteHolders {
 public:
  // Told when a watched binder's holders go from none to some (`held`) or back to none.
  using Observer = void (*)(const AIBinder* binder, bool held);

  // Lives for the rest of the process.
  static RemoteHolders& instance();

  void add(const AIBinder* binder) EXCLUDES(mutex_);
  void remove(const AIBinder* binder) EXCLUDES(mutex_);
  [[nodiscard]] size_t count(const AIBinder* binder) const EXCLUDES(mutex_);

  // Reports `binder`'s changes to the observer from now on, starting with `held` now when it has
  // holders already; returns its holders now. The caller
  // keeps `binder` alive for as long as it is watched (it never stops being watched).
  size_t watch(const AIBinder* binder) EXCLUDES(mutex_);
  void setObserver(Observer observer) EXCLUDES(mutex_);

 private:
  RemoteHolders() = default;

  // A leaf (see above): taken under Connection::mutex_ and ProcessState::mutex_, takes nothing.
  mutable binder_base::Mutex mutex_;
  std::unordered_map<const AIBinder*, size_t> counts_ GUARDED_BY(mutex_);  // only binders held now
  std::unordered_set<const AIBinder*> watched_ GUARDED_BY(mutex_);
  Observer observer_ GUARDED_BY(mutex_) = nullptr;
};

}  // namespace binder_transport
