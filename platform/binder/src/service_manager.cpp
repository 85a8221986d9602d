// AServiceManager_*: the registry of published services.
//
// A service looked up from the process that published it is the published binder itself (the
// in-process part below). Any other process reaches it through the transport: publishing also
// listens on the instance's socket in the socket directory, and a lookup that finds nothing
// in-process connects there and returns a proxy (see transport/transport.h).
//
// Declared instances come from the manifest named by BINDER_HOST_MANIFEST: a text file with one
// "<interface>/<instance>" per line (blank lines and lines starting with '#' are skipped,
// surrounding white space ignored). It is read at each question, so that it may change while
// processes run. A missing or unreadable file declares nothing.

#include "binder_internal.h"
#include "host_log.h"
#include "status_internal.h"
#include "transport/socket_dir.h"
#include "transport/transport.h"

#include <android/binder_host.h>
#include <android/binder_manager.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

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
LocalRegistry& registry() {
  static LocalRegistry* registry = new LocalRegistry;
  return *registry;
}

// As a device's service manager: 1 to 127 characters of [A-Za-z0-9_.-/].
[[nodiscard]] bool isValidInstanceName(const char* instance) {
  size_t length = 0;
  for (const char* c = instance; *c != '\0'; ++c, ++length) {
    const bool allowed = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                         (*c >= '0' && *c <= '9') || *c == '_' || *c == '-' || *c == '.' ||
                         *c == '/';
    if (!allowed || length >= 127) return false;
  }
  return length > 0;
}

// Why this thread's last publish or lookup published or found nothing (empty after a success):
// for ABinderHost_lastServiceError, so that a tool can say what BINDER_HOST_LOG would.
thread_local std::string tLastServiceError;

constexpr char kValidNames[] = "not a valid instance name (1 to 127 of A-Z a-z 0-9 _ - . /)";

binder_host::StrongBinder lookOnce(const char* instance, std::string* whyNot = nullptr) {
  // A name no one can publish is found nowhere; saying so beats "no socket".
  if (!isValidInstanceName(instance)) {
    if (whyNot != nullptr) *whyNot = kValidNames;
    return binder_host::StrongBinder();
  }
  if (binder_host::StrongBinder local = registry().find(instance)) return local;
  return binder_transport::findRemoteService(instance, whyNot);
}

// Looks in this process and in the socket directory until found or `timeout_ms` passed
// (negative: no bound). A service published in this process ends the wait at once; one
// published elsewhere is seen within the back-off (at most 50 ms).
binder_host::StrongBinder lookUntil(const char* instance, int64_t timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::chrono::milliseconds backoff(1);
  for (bool first = true;; first = false) {
    std::string whyNot;
    if (binder_host::StrongBinder found = lookOnce(instance, &whyNot)) {
      tLastServiceError.clear();
      return found;
    }
    if (timeout_ms >= 0 && Clock::now() >= deadline) {
      tLastServiceError = whyNot;
      binder_host::hostLog("lookup '%s' found nothing after %lld ms: %s", instance,
                           static_cast<long long>(timeout_ms), whyNot.c_str());
      return binder_host::StrongBinder();
    }
    if (first && timeout_ms < 0) {
      binder_host::hostLog("waiting for '%s': %s", instance, whyNot.c_str());
    }
    if (binder_host::StrongBinder local = registry().waitFor(instance, backoff)) {
      tLastServiceError.clear();
      return local;
    }
    backoff = std::min(backoff * 2, std::chrono::milliseconds(50));
  }
}

[[nodiscard]] binder_exception_t refusePublish(const char* instance, binder_exception_t refusal,
                                               const std::string& why) {
  tLastServiceError = std::string(binder_host::exceptionName(refusal)) + ": " + why;
  binder_host::hostLog("publish '%s' refused: %s", instance, tLastServiceError.c_str());
  return refusal;
}

binder_exception_t publish(AIBinder* binder, const char* instance) {
  if (binder == nullptr || instance == nullptr) {
    return refusePublish(instance != nullptr ? instance : "(null)", EX_ILLEGAL_ARGUMENT,
                         binder == nullptr ? "no binder" : "no instance name");
  }
  if (!isValidInstanceName(instance)) {
    return refusePublish(instance, EX_ILLEGAL_ARGUMENT, kValidNames);
  }
  // Published for other processes first: a name this process cannot publish (taken by
  // another live process, too long for a socket path, unsafe directory) is not published here
  // either.
  std::string whyNot;
  if (binder_exception_t published = binder_transport::publishService(binder, instance, &whyNot);
      published != EX_NONE) {
    return refusePublish(instance, published, whyNot);
  }
  tLastServiceError.clear();
  registry().add(instance, binder_host::StrongBinder::retain(binder));
  return EX_NONE;
}

// ---- Manifest ------------------------------------------------------------------------------

// The declared "<interface>/<instance>" names, or nullopt when no manifest is set.
[[nodiscard]] std::optional<std::vector<std::string>> declaredInstances() {
  const char* path = std::getenv("BINDER_HOST_MANIFEST");
  if (path == nullptr || path[0] == '\0') return std::nullopt;
  std::vector<std::string> declared;
  std::ifstream manifest(path);
  if (!manifest) {
    binder_host::hostLog("manifest %s cannot be read: nothing is declared", path);
    return declared;
  }
  static constexpr const char* kSpace = " \t\r";
  for (std::string line; std::getline(manifest, line);) {
    const size_t begin = line.find_first_not_of(kSpace);
    if (begin == std::string::npos || line[begin] == '#') continue;
    declared.push_back(line.substr(begin, line.find_last_not_of(kSpace) + 1 - begin));
  }
  return declared;
}

// ---- Notifications -------------------------------------------------------------------------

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
      std::lock_guard<std::mutex> lock(mutex_);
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
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopped_) return;
        lock.unlock();
        onRegister_(instance_.c_str(), found.release(), cookie_);  // the callback owns it
      }
      std::unique_lock<std::mutex> lock(mutex_);
      if (stop_.wait_for(lock, kNotificationPollInterval, [this] { return stopped_; })) return;
    }
  }

  const std::string instance_;
  const AServiceManager_onRegister onRegister_;
  void* const cookie_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopped_ = false;
  std::thread watcher_;
};

namespace {

// ---- Lazy services -------------------------------------------------------------------------

class LazyServices;
LazyServices& lazyServices();

// This process's lazily registered services, told by the transport when other processes start
// or stop holding them (transport/holders.h), acting as a device's lazy service registrar does:
// when the process gains its first client or loses its last one, the active-services callback
// hears of it; with no clients, unless it persists or the callback handled it, the services are
// withdrawn and the process exits.
class LazyServices {
 public:
  binder_status_t add(AIBinder* binder, const char* instance) {
    if (publish(binder, instance) != EX_NONE) return STATUS_BAD_VALUE;
    binder_host::StrongBinder kept = binder_host::StrongBinder::retain(binder);
    {
      std::lock_guard<std::mutex> lock(mu_);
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

  void setCallback(bool (*callback)(bool, void*), void* context) {
    std::lock_guard<std::mutex> lock(mu_);
    callback_ = callback;
    context_ = context;
  }

  void forcePersist(bool persist) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      persist_ = persist;
    }
    // Clients may have gone while it persisted: look again, on the thread that acts.
    if (!persist) post(Event{nullptr, false});
  }

  bool tryUnregister() {
    std::lock_guard<std::mutex> lock(mu_);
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

  void reRegister() {
    std::lock_guard<std::mutex> lock(mu_);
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
    bool has_clients = false;
  };
  struct Event {
    const AIBinder* binder;  // null: only look again
    bool held;
  };

  // The transport's observer: under its locks, so it only queues.
  static void onHoldersChanged(const AIBinder* binder, bool held) {
    lazyServices().post(Event{binder, held});
  }

  void post(Event event) {
    {
      std::lock_guard<std::mutex> lock(events_mu_);
      events_.push_back(event);
    }
    events_changed_.notify_one();
  }

  void startThread() {
    std::lock_guard<std::mutex> lock(events_mu_);
    if (thread_started_) return;
    try {
      std::thread([this] { run(); }).detach();
      thread_started_ = true;
    } catch (const std::system_error&) {
      // Retried with the next registration; until then changes wait in the queue.
    }
  }

  // Every callback runs here, one at a time, in the order the changes came.
  [[noreturn]] void run() {
    for (;;) {
      Event event{};
      {
        std::unique_lock<std::mutex> lock(events_mu_);
        events_changed_.wait(lock, [this] { return !events_.empty(); });
        event = events_.front();
        events_.pop_front();
      }
      handle(event);
    }
  }

  void handle(const Event& event) {
    bool (*callback)(bool, void*) = nullptr;
    void* context = nullptr;
    bool has_clients = false;
    bool tell = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      for (Service& service : services_) {
        if (service.binder.get() == event.binder) service.has_clients = event.held;
        has_clients = has_clients || service.has_clients;
      }
      if (persist_) return;
      callback = callback_;
      context = context_;
      tell = callback != nullptr && has_clients != previous_has_clients_;
      if (tell) previous_has_clients_ = has_clients;
    }
    const bool handled = tell && callback(has_clients, context);
    if (handled || has_clients) return;
    if (tryUnregister()) std::exit(EXIT_SUCCESS);
    reRegister();
  }

  std::mutex mu_;
  std::vector<Service> services_;
  bool persist_ = false;
  bool (*callback_)(bool, void*) = nullptr;
  void* context_ = nullptr;
  bool previous_has_clients_ = false;  // what the callback was told last

  std::mutex events_mu_;
  std::condition_variable events_changed_;
  std::deque<Event> events_;
  bool thread_started_ = false;
};

// Never destroyed: its thread runs until the process ends.
LazyServices& lazyServices() {
  static LazyServices* services = new LazyServices;
  return *services;
}

}  // namespace

binder_exception_t AServiceManager_addService(AIBinder* binder, const char* instance) {
  return publish(binder, instance);
}

binder_exception_t AServiceManager_addServiceWithFlags(AIBinder* binder, const char* instance,
                                                       const AServiceManager_AddServiceFlag) {
  return publish(binder, instance);
}

AIBinder* AServiceManager_checkService(const char* instance) {
  if (instance == nullptr) return nullptr;
  std::string whyNot;
  binder_host::StrongBinder found = lookOnce(instance, &whyNot);
  tLastServiceError = found ? std::string() : whyNot;
  if (!found) binder_host::hostLog("lookup '%s' found nothing: %s", instance, whyNot.c_str());
  return found.release();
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
  const std::optional<std::vector<std::string>> declared = declaredInstances();
  if (!declared) {
    return isValidInstanceName(instance) &&
           (registry().find(instance) || binder_transport::isServedElsewhere(instance));
  }
  return std::find(declared->begin(), declared->end(), instance) != declared->end();
}

void AServiceManager_forEachDeclaredInstance(const char* interface, void* context,
                                             void (*callback)(const char*, void*)) {
  if (interface == nullptr || callback == nullptr) return;
  const std::optional<std::vector<std::string>> declared = declaredInstances();
  if (!declared) return;
  const std::string prefix = std::string(interface) + "/";
  for (const std::string& name : *declared) {
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
      callback(name.c_str() + prefix.size(), context);
    }
  }
}

bool AServiceManager_isUpdatableViaApex(const char*) { return false; }

void AServiceManager_getUpdatableApexName(const char*, void*, void (*)(const char*, void*)) {}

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

const char* ABinderHost_lastServiceError() { return tLastServiceError.c_str(); }

const char* ABinderHost_socketDirectory() {
  thread_local std::string dir;
  dir = binder_transport::socketDirectoryFromEnvironment();
  return dir.c_str();
}

int32_t ABinderHost_forEachPublishedService(
    void* context, void (*callback)(const ABinderHostPublishedService* service, void* context)) {
  std::string whyNot;
  const std::optional<std::vector<binder_transport::PublishedService>> services =
      binder_transport::publishedServices(&whyNot);
  tLastServiceError = services ? std::string() : whyNot;
  if (!services) return -1;
  for (const binder_transport::PublishedService& service : *services) {
    const ABinderHostPublishedService shown{service.instance.c_str(),
                                            static_cast<int32_t>(service.pid), service.serving};
    if (callback != nullptr) callback(&shown, context);
  }
  return static_cast<int32_t>(services->size());
}
