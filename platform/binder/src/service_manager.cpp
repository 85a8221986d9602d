// AServiceManager_*: the registry of published services.
//
// A service looked up from the process that published it is the published binder itself (the
// in-process part below). Any other process reaches it through the transport: publishing also
// listens on the instance's socket in the socket directory, and a lookup that finds nothing
// in-process connects there and returns a proxy (see transport/transport.h).

#include "binder_internal.h"
#include "transport/transport.h"

#include <android/binder_manager.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace {

class LocalRegistry {
 public:
  void add(const std::string& instance, binder_host::StrongBinder binder) {
    binder_host::StrongBinder replaced;  // released outside the lock
    {
      std::lock_guard<std::mutex> lock(mutex_);
      binder_host::StrongBinder& slot = services_[instance];
      replaced = std::move(slot);
      slot = std::move(binder);
    }
    added_.notify_all();
  }

  binder_host::StrongBinder find(const std::string& instance) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto at = services_.find(instance);
    return at != services_.end() ? at->second : binder_host::StrongBinder();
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
};

// Created on first use; never destroyed, so that services stay reachable from static destructors.
LocalRegistry& registry() {
  static LocalRegistry* registry = new LocalRegistry;
  return *registry;
}

binder_host::StrongBinder lookOnce(const char* instance) {
  if (binder_host::StrongBinder local = registry().find(instance)) return local;
  return binder_transport::findRemoteService(instance);
}

// Looks in this process and in the socket directory until found or `timeout_ms` passed
// (negative: no bound). A service published in this process ends the wait at once; one
// published elsewhere is seen within the back-off (at most 50 ms).
binder_host::StrongBinder lookUntil(const char* instance, int64_t timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::chrono::milliseconds backoff(1);
  for (;;) {
    if (binder_host::StrongBinder found = lookOnce(instance)) return found;
    if (timeout_ms >= 0 && Clock::now() >= deadline) return binder_host::StrongBinder();
    if (binder_host::StrongBinder local = registry().waitFor(instance, backoff)) return local;
    backoff = std::min(backoff * 2, std::chrono::milliseconds(50));
  }
}

}  // namespace

binder_exception_t AServiceManager_addService(AIBinder* binder, const char* instance) {
  if (binder == nullptr || instance == nullptr) return EX_ILLEGAL_ARGUMENT;
  // Published for other processes first: a name this process cannot publish (taken by
  // another live process, too long for a socket path, unsafe directory) is not published here
  // either.
  if (binder_exception_t published = binder_transport::publishService(binder, instance);
      published != EX_NONE) {
    return published;
  }
  registry().add(instance, binder_host::StrongBinder::retain(binder));
  return EX_NONE;
}

AIBinder* AServiceManager_checkService(const char* instance) {
  if (instance == nullptr) return nullptr;
  return lookOnce(instance).release();
}

AIBinder* AServiceManager_getService(const char* instance) {
  if (instance == nullptr) return nullptr;
  return lookUntil(instance, binder_transport::kGetServiceTimeoutMs).release();
}

AIBinder* AServiceManager_waitForService(const char* instance) {
  if (instance == nullptr) return nullptr;
  return lookUntil(instance, -1).release();
}

bool AServiceManager_isDeclared(const char* instance) {
  if (instance == nullptr) return false;
  return static_cast<bool>(lookOnce(instance));
}
