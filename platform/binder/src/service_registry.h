// The in-process registry of published services and the lookups and publications over it, shared
// by the service manager (service_manager.cpp) and the parts beside it: the manifest
// (service_manifest.cpp), notifications of publications (service_notifications.cpp) and the lazy
// service registrar (lazy_services.cpp).
//
// Locks: the registry's mutex guards its maps and nothing else is locked or called under it (a
// binder replaced or removed is released after it), so any lock may be held when it is taken;
// the lazy registrar takes it under its own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <string>

#include <android/binder_status.h>

#include "binder_internal.h"
#include "thread_annotations.h"

namespace binder_host::services {

class LocalRegistry {
 public:
  void add(const std::string& instance, binder_host::StrongBinder binder) EXCLUDES(mutex_) {
    binder_host::StrongBinder replaced;  // released outside the lock
    {
      binder_base::MutexLock lock(mutex_);
      binder_host::StrongBinder& slot = services_[instance];
      replaced = std::move(slot);
      slot = std::move(binder);
      generations_[instance] = ++lastGeneration_;
    }
    added_.notify_all();
  }

  // Forgets `instance` if it names `binder`.
  void remove(const std::string& instance, const AIBinder* binder) EXCLUDES(mutex_) {
    binder_host::StrongBinder removed;  // released outside the lock
    binder_base::MutexLock lock(mutex_);
    auto at = services_.find(instance);
    if (at == services_.end() || at->second.get() != binder) return;
    removed = std::move(at->second);
    services_.erase(at);
  }

  // `*generation` (when given) tells one publication from the next, even of the same binder.
  binder_host::StrongBinder find(const std::string& instance, uint64_t* generation = nullptr) const
      EXCLUDES(mutex_) {
    binder_base::MutexLock lock(mutex_);
    auto at = services_.find(instance);
    if (at == services_.end()) return binder_host::StrongBinder();
    if (generation != nullptr) *generation = generations_.at(instance);
    return at->second;
  }

  // Waits until `instance` is published in this process, at most `timeout`.
  binder_host::StrongBinder waitFor(const std::string& instance, std::chrono::milliseconds timeout)
      EXCLUDES(mutex_) {
    binder_base::MutexLock lock(mutex_);
    lock.waitFor(added_, timeout,
                 [&]() REQUIRES(mutex_) { return services_.count(instance) != 0; });
    auto at = services_.find(instance);
    return at != services_.end() ? at->second : binder_host::StrongBinder();
  }

 private:
  mutable binder_base::Mutex mutex_;
  std::condition_variable added_;  // a service was published
  std::map<std::string, binder_host::StrongBinder> services_ GUARDED_BY(mutex_);
  std::map<std::string, uint64_t> generations_ GUARDED_BY(mutex_);
  uint64_t lastGeneration_ GUARDED_BY(mutex_) = 0;
};

// Created on first use; never destroyed, so that services stay reachable from static destructors.
LocalRegistry& registry();

// As a device's service manager: 1 to 127 characters of [A-Za-z0-9_.-/].
[[nodiscard]] bool isValidInstanceName(const char* instance);

// The service published under `instance`, in this process or another; null (with why in
// `*whyNot`, when given) when there is none.
binder_host::StrongBinder lookOnce(const char* instance, std::string* whyNot = nullptr);

// Publishes `binder` under `instance` for other processes and in this one
// (AServiceManager_addService).
[[nodiscard]] binder_exception_t publish(AIBinder* binder, const char* instance);

}  // namespace binder_host::services
