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
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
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

// Watches one instance on a thread of its own and reports each binder newly published under it.
struct AServiceManager_NotificationRegistration {
 public:
  AServiceManager_NotificationRegistration(std::string instance,
                                           AServiceManager_onRegister onRegister, void* cookie)
      : instance_(std::move(instance)), onRegister_(onRegister), cookie_(cookie) {
    watcher_ = std::thread([this] { watch(); });
  }

  ~AServiceManager_NotificationRegistration() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    stop_.notify_all();
    watcher_.join();
  }

 private:
  void watch() {
    binder_host::StrongBinder reported;  // the binder last reported, held so it stays distinct
    for (;;) {
      binder_host::StrongBinder found = lookOnce(instance_.c_str());
      if (found && found.get() != reported.get()) {
        onRegister_(instance_.c_str(), found.get(), cookie_);
        reported = std::move(found);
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
  if (!declared) return static_cast<bool>(lookOnce(instance));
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
  return publish(binder, instance) == EX_NONE ? STATUS_OK : STATUS_BAD_VALUE;
}

void AServiceManager_forceLazyServicesPersist(bool) {}

void AServiceManager_setActiveServicesCallback(bool (*)(bool, void*), void*) {}

bool AServiceManager_tryUnregister() { return false; }

void AServiceManager_reRegister() {}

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
