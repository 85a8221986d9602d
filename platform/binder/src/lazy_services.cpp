// The lazy service registrar (AServiceManager_registerLazyService and its companions), kept apart
// from the service manager as a device keeps it: it publishes through the service manager and
// withdraws the process's services, and ends the process, when no other process holds them.

#include "binder_internal.h"
#include "host_log.h"
#include "service_registry.h"
#include "thread_annotations.h"
#include "transport/transport.h"

#include <android/binder_manager.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

using binder_host::services::publish;
using binder_host::services::registry;

namespace {

class LazyServices;
LazyServices& lazyServices();

// This process's lazily registered services, told by the transport when other processes start
// or stop holding them (transport/holders.h), acting as a device's lazy service registrar does:
// when the process gains its first client or loses its last one, the active-services callback
// hears of it; with no clients, unless it persists or the callback handled it, the services are
// withdrawn and the process exits.
class LazyServices {
 public:
  [[nodiscard]] binder_status_t add(AIBinder* binder, const char* instance) EXCLUDES(mutex_) {
    if (publish(binder, instance) != EX_NONE) return STATUS_BAD_VALUE;
    binder_host::StrongBinder kept = binder_host::StrongBinder::retain(binder);
    {
      binder_base::MutexLock lock(mutex_);
      auto same = std::find_if(services_.begin(), services_.end(),
                               [&](const Service& s) { return s.instance == instance; });
      if (same != services_.end()) {
        std::swap(same->binder, kept);  // the earlier binder is released after the lock
        same->registered = true;
      } else {
        services_.push_back(Service{instance, std::move(kept)});
      }
    }
    startThread();
    binder_transport::watchServiceHolders(binder, &LazyServices::onHoldersChanged);
    return STATUS_OK;
  }

  void setCallback(bool (*callback)(bool, void*), void* context) EXCLUDES(mutex_) {
    binder_base::MutexLock lock(mutex_);
    callback_ = callback;
    context_ = context;
  }

  void forcePersist(bool persist) EXCLUDES(mutex_) {
    {
      binder_base::MutexLock lock(mutex_);
      persist_ = persist;
    }
    // Clients may have gone while it persisted: look again, on the thread that acts.
    if (!persist) post(Event{nullptr, false});
  }

  [[nodiscard]] bool tryUnregister() EXCLUDES(mutex_) {
    binder_base::MutexLock lock(mutex_);
    for (Service& service : services_) {
      if (!service.registered) continue;
      // As on a device, those withdrawn before one that is held stay withdrawn until
      // reRegister.
      if (!binder_transport::withdrawService(service.binder.get(), service.instance.c_str())) {
        return false;
      }
      registry().remove(service.instance, service.binder.get());
      service.registered = false;
    }
    return true;
  }

  void reRegister() EXCLUDES(mutex_) {
    binder_base::MutexLock lock(mutex_);
    for (Service& service : services_) {
      if (!service.registered) {
        service.registered = publish(service.binder.get(), service.instance.c_str()) == EX_NONE;
      }
    }
  }

 private:
  struct Service {
    std::string instance;
    binder_host::StrongBinder binder;  // kept for reRegister; watched for as long as it lives
    bool registered = true;
    bool hasClients = false;
  };
  struct Event {
    const AIBinder* binder;  // null: only look again
    bool held;
  };

  // The transport's observer: under its locks, so it only queues.
  static void onHoldersChanged(const AIBinder* binder, bool held) {
    lazyServices().post(Event{binder, held});
  }

  void post(Event event) EXCLUDES(eventsMutex_) {
    {
      binder_base::MutexLock lock(eventsMutex_);
      events_.push_back(event);
    }
    eventsChanged_.notify_one();
  }

  void startThread() EXCLUDES(eventsMutex_) {
    binder_base::MutexLock lock(eventsMutex_);
    if (threadStarted_) return;
    try {
      std::thread([this] { run(); }).detach();
      threadStarted_ = true;
    } catch (const std::system_error&) {
      // Retried with the next registration; until then changes wait in the queue.
    }
  }

  // Every callback runs here, one at a time, in the order the changes came.
  [[noreturn]] void run() EXCLUDES(eventsMutex_) {
    for (;;) {
      Event event{};
      {
        binder_base::MutexLock lock(eventsMutex_);
        lock.wait(eventsChanged_, [this]() REQUIRES(eventsMutex_) { return !events_.empty(); });
        event = events_.front();
        events_.pop_front();
      }
      handle(event);
    }
  }

  void handle(const Event& event) EXCLUDES(mutex_) {
    bool (*callback)(bool, void*) = nullptr;
    void* context = nullptr;
    bool hasClients = false;
    bool tell = false;
    {
      binder_base::MutexLock lock(mutex_);
      for (Service& service : services_) {
        if (service.binder.get() == event.binder) service.hasClients = event.held;
        hasClients = hasClients || service.hasClients;
      }
      if (persist_) return;
      callback = callback_;
      context = context_;
      tell = callback != nullptr && hasClients != previousHasClients_;
      if (tell) previousHasClients_ = hasClients;
    }
    const bool handled = tell && callback(hasClients, context);
    if (handled || hasClients) return;
    if (tryUnregister()) std::exit(EXIT_SUCCESS);
    reRegister();
  }

  // Held while publishing and withdrawing, so taken before the registry's mutex and the
  // transport's locks (whose observer then takes eventsMutex_); never held while the callback runs.
  binder_base::Mutex mutex_ ACQUIRED_BEFORE(eventsMutex_);
  std::vector<Service> services_ GUARDED_BY(mutex_);
  bool persist_ GUARDED_BY(mutex_) = false;
  bool (*callback_)(bool, void*) GUARDED_BY(mutex_) = nullptr;
  void* context_ GUARDED_BY(mutex_) = nullptr;
  bool previousHasClients_ GUARDED_BY(mutex_) = false;  // what the callback was told last

  // Taken under the transport's locks (onHoldersChanged): nothing is called under it.
  binder_base::Mutex eventsMutex_;
  std::condition_variable eventsChanged_;
  std::deque<Event> events_ GUARDED_BY(eventsMutex_);
  bool threadStarted_ GUARDED_BY(eventsMutex_) = false;
};

// Never destroyed: its thread runs until the process ends.
LazyServices& lazyServices() {
  static LazyServices* services = new LazyServices;
  return *services;
}

}  // namespace

binder_status_t AServiceManager_registerLazyService(AIBinder* binder, const char* instance) {
  return lazyServices().add(binder, instance);
}

void AServiceManager_forceLazyServicesPersist(bool persist) {
  lazyServices().forcePersist(persist);
}

void AServiceManager_setActiveServicesCallback(bool (*callback)(bool, void*), void* context) {
  lazyServices().setCallback(callback, context);
}

bool AServiceManager_tryUnregister() { return lazyServices().tryUnregister(); }

void AServiceManager_reRegister() { lazyServices().reRegister(); }
