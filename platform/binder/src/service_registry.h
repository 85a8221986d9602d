// The in-process registry of published services and the lookups and publications over it, shared
// by the service manager (service_manager.cpp) and the parts beside it: the manifest
// (service_manifest.cpp), notifications of publications (service_notifications.cpp) and the lazy
// service registrar (lazy_services.cpp).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <android/binder_status.h>

#include "binder_internal.h"

namespace binder_host::services {

class LocalRegistry {
 public:
  void add(const std::string& instance, binder_host::StrongBinder binder) {
    binder_host::StrongBinder replaced;  // released outside the lock
    {
      std::lock_guard<std::mutex> lock(mutex_);
      binder_host::StrongBinder& slot = services_[instance];
      replaced = std::move(slot);
      slot = std::move(binder);
      generations_[instance] = ++last_generation_;
    }
    added_.notify_all();
  }

  // Forgets `instance` if it names `binder`.
  void remove(const std::string& instance, const AIBinder* binder) {
    binder_host::StrongBinder removed;  // released outside the lock
    std::lock_guard<std::mutex> lock(mutex_);
    auto at = services_.find(instance);
    if (at == services_.end() || at->second.get() != binder) return;
    removed = std::move(at->second);
    services_.erase(at);
  }

  // `*generation` (when given) tells one publication from the next, even of the same binder.
  binder_host::StrongBinder find(const std::string& instance,
                                 uint64_t* generation = nullptr) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto at = services_.find(instance);
    if (at == services_.end()) return binder_host::StrongBinder();
    if (generation != nullptr) *generation = generations_.at(instance);
    return at->second;
  }

  // Waits until `instance` is published in this process, at most `timeout`.
  binder_host::StrongBinder waitFor(const std::string& instance,
                                    std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    added_.wait_for(lock, timeout, [&] { return services_.count(instance) != 0; });
    auto at = services_.find(instance);
    return at != services_.end() ? at->second : binder_host::StrongBinder();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable added_;
  std::map<std::string, binder_host::StrongBinder> services_;
  std::map<std::string, uint64_t> generations_;
  uint64_t last_generation_ = 0;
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
binder_exception_t publish(AIBinder* binder, const char* instance);

}  // namespace binder_host::services
