// Notifications of publications (AServiceManager_registerForServiceNotifications): each
// registration watches its instance on a thread of its own, in this process and in the socket
// directory, and tells its callback of every new publication.

#include "binder_internal.h"
#include "host_log.h"
#include "service_registry.h"
#include "thread_annotations.h"
#include "transport/transport.h"

#include <android/binder_manager.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <utility>

using binder_host::services::lookOnce;
using binder_host::services::registry;

namespace {

// How often a registration looks for a publication in another process.
constexpr std::chrono::milliseconds kNotificationPollInterval(100);

}  // namespace

// Watches one instance on a thread of its own and reports each publication under it, handing the
// callback a reference it owns to the binder every lookup in this process gives.
struct AServiceManager_NotificationRegistration {
 public:
  AServiceManager_NotificationRegistration(std::string instance,
                                           AServiceManager_onRegister onRegister, void* cookie)
      : instance_(std::move(instance)), onRegister_(onRegister), cookie_(cookie) {
    watcher_ = std::thread([this] { watch(); });
  }

  ~AServiceManager_NotificationRegistration() {
    if (std::this_thread::get_id() == watcher_.get_id()) {
      // A device's registration deadlocks on its own lock here; say why instead.
      std::fprintf(stderr,
                   "binder: AServiceManager_NotificationRegistration_delete called from the "
                   "registration's own callback\n");
      std::fflush(stderr);
      std::abort();
    }
    {
      binder_base::MutexLock lock(mutex_);
      stopped_ = true;
    }
    stop_.notify_all();
    watcher_.join();  // a callback under way ends before delete returns
  }

 private:
  void watch() {
    // What was reported last, held weakly: a registration is no client of the service.
    binder_host::WeakBinder reported;
    uint64_t reportedGeneration = 0;  // of an in-process publication
    std::string reportedStamp;        // of another process's publication
    for (;;) {
      uint64_t generation = 0;
      std::string stamp;
      binder_host::StrongBinder found = registry().find(instance_, &generation);
      bool fresh = found && generation != reportedGeneration;
      if (!found) {
        // A lookup in another process makes this one a holder of the service for a moment
        // (lazy services count those): look only when something new may be published, or
        // when this process holds the reported binder anyway.
        const binder_host::StrongBinder held = reported.promote();
        stamp = binder_transport::publicationStamp(instance_.c_str());
        if (!stamp.empty() && (held || stamp != reportedStamp)) {
          found = lookOnce(instance_.c_str());
          fresh = found && (stamp != reportedStamp || !reported.refersTo(found.get()));
        }
      }
      if (fresh) {
        reported = binder_host::WeakBinder(found.get());
        if (generation != 0) reportedGeneration = generation;
        if (!stamp.empty()) reportedStamp = stamp;
        if (stopped()) return;
        onRegister_(instance_.c_str(), found.release(), cookie_);  // the callback owns it
      }
      binder_base::MutexLock lock(mutex_);
      if (lock.waitFor(stop_, kNotificationPollInterval,
                       [this]() REQUIRES(mutex_) { return stopped_; })) {
        return;
      }
    }
  }

  [[nodiscard]] bool stopped() EXCLUDES(mutex_) {
    binder_base::MutexLock lock(mutex_);
    return stopped_;
  }

  const std::string instance_;
  const AServiceManager_onRegister onRegister_;
  void* const cookie_;
  // Never held while the callback runs: it may delete another registration.
  binder_base::Mutex mutex_;
  std::condition_variable stop_;
  bool stopped_ GUARDED_BY(mutex_) = false;
  std::thread watcher_;
};

AServiceManager_NotificationRegistration* AServiceManager_registerForServiceNotifications(
    const char* instance, AServiceManager_onRegister onRegister, void* cookie) {
  if (instance == nullptr || onRegister == nullptr) return nullptr;
  try {
    return new AServiceManager_NotificationRegistration(instance, onRegister, cookie);
  } catch (const std::exception&) {  // no memory, or no thread to watch with
    return nullptr;
  }
}

void AServiceManager_NotificationRegistration_delete(
    AServiceManager_NotificationRegistration* notification) {
  delete notification;
}
