// AServiceManager_*: the registry of published services.
//
// A service looked up from the process that published it is the published binder itself (the
// in-process part below). Any other process reaches it through the transport: publishing also
// listens on the instance's socket in the socket directory, and a lookup that finds nothing
// in-process connects there and returns a proxy (see transport/transport.h).
//
// The manifest, notifications of publications and the lazy service registrar are in files of their
// own beside this one; what they share of the registry is in service_registry.h.

#include "binder_internal.h"
#include "host_log.h"
#include "service_registry.h"
#include "status_internal.h"
#include "transport/socket_dir.h"
#include "transport/transport.h"

#include <android/binder_host.h>
#include <android/binder_manager.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using binder_host::services::lookOnce;
using binder_host::services::publish;
using binder_host::services::registry;

namespace {

// Why this thread's last publish or lookup published or found nothing (empty after a success):
// for ABinderHost_lastServiceError, so that a tool can say what BINDER_HOST_LOG would.
thread_local std::string tLastServiceError;

constexpr char kValidNames[] = "not a valid instance name (1 to 127 of A-Z a-z 0-9 _ - . /)";

}  // namespace

namespace binder_host::services {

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

binder_host::StrongBinder lookOnce(const char* instance, std::string* whyNot) {
  // A name no one can publish is found nowhere; saying so beats "no socket".
  if (!isValidInstanceName(instance)) {
    if (whyNot != nullptr) *whyNot = kValidNames;
    return binder_host::StrongBinder();
  }
  if (binder_host::StrongBinder local = registry().find(instance)) return local;
  return binder_transport::findRemoteService(instance, whyNot);
}

}  // namespace binder_host::services

namespace {

// Looks in this process and in the socket directory until found or `timeoutMs` passed
// (negative: no bound). A service published in this process ends the wait at once; one
// published elsewhere is seen within the back-off (at most 50 ms).
binder_host::StrongBinder lookUntil(const char* instance, int64_t timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::chrono::milliseconds backoff(1);
  for (bool first = true;; first = false) {
    std::string whyNot;
    if (binder_host::StrongBinder found = lookOnce(instance, &whyNot)) {
      tLastServiceError.clear();
      return found;
    }
    if (timeoutMs >= 0 && Clock::now() >= deadline) {
      tLastServiceError = whyNot;
      binder_host::hostLog("lookup '%s' found nothing after %lld ms: %s", instance,
                           static_cast<long long>(timeoutMs), whyNot.c_str());
      return binder_host::StrongBinder();
    }
    if (first && timeoutMs < 0) {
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

}  // namespace

namespace binder_host::services {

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

}  // namespace binder_host::services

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
