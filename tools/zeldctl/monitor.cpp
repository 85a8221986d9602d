// zeldctl monitor: callbacks registered with the daemon, each callback printed as a JSON line.
#include "commands.h"

#include <android/binder_ibinder.h>
#include <android/binder_process.h>
#include <android/binder_stability.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace zeldctl {
namespace {

std::atomic<bool> gDaemonDied{false};
void onDaemonDied(void*) {
  gDaemonDied = true;
  gStop = true;
}

struct Monitor {
  const catalog::Interface* callback;
  std::mutex* printing;
  std::atomic<int>* seen;
};

void* monitorCreate(void* args) { return args; }
void monitorDestroy(void*) {}

std::string isoNow() {
  const auto now = std::chrono::system_clock::now();
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  const time_t seconds = static_cast<time_t>(micros / 1000000);
  tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long long>(micros % 1000000));
  return buffer;
}

// Every callback the daemon makes: decoded through the catalog and printed as one JSON line;
// a two-way callback is answered ok (with its result type's default).
binder_status_t monitorTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                                AParcel* out) {
  const Monitor& monitor = *static_cast<const Monitor*>(AIBinder_getUserData(binder));
  const catalog::Method* method = monitor.callback->method(static_cast<uint32_t>(code));
  Json line{{"time", isoNow()}, {"interface", monitor.callback->name}};
  if (method == nullptr) {
    line["code"] = code;
  } else {
    line["method"] = method->name;
    Decoded decoded = decodeRequest(*method, in);
    line["arguments"] = argumentsJson(*method, decoded.values);
    // zeldd's names for the numbers, beside them: "kGeofenceEntered" for a transition of 1.
    if (Json named = readingsOfCall(*monitor.callback, *method, line["arguments"]);
        !named.empty()) {
      line["zeldd_reads"] = named;
    }
    if (!decoded.ok) {
      line["error"] = {{"where", decoded.where}, {"offset", decoded.offset}, {"why", decoded.why}};
    }
  }
  {
    std::lock_guard<std::mutex> lock(*monitor.printing);
    std::cout << line.dump() << std::endl;
  }
  ++*monitor.seen;
  if (method == nullptr) return STATUS_UNKNOWN_TRANSACTION;
  if (method->oneway) return STATUS_OK;
  ndk::ScopedAStatus ok = ndk::ScopedAStatus::ok();
  binder_status_t status = AParcel_writeStatusHeader(out, ok.get());
  if (status == STATUS_OK && method->result != nullptr) {
    status = method->result->write(out, catalog::defaultValue(*method->result));
  }
  return status;
}

// The method of `feature` that takes a callback reference, and the callback's interface.
const catalog::Method* registrationOf(const catalog::Interface& feature, size_t* slot,
                                      const catalog::Interface** callback) {
  for (const catalog::Method& m : feature.methods) {
    for (size_t a = 0; a < m.arguments.size(); ++a) {
      if (m.arguments[a]->kind != catalog::Kind::kInterface) continue;
      *slot = a;
      *callback = catalog::findInterface(m.arguments[a]->descriptor);
      if (*callback != nullptr) return &m;
    }
  }
  return nullptr;
}

}  // namespace

int runMonitor(const Options& options, std::vector<std::string> names, int count, double timeout) {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  // A single object (--service, a feature root over --rpc) stands in for the root: its death
  // ends the watch.
  const catalog::Interface* served = singleInterface(options);
  const ndk::SpAIBinder root =
      served != nullptr ? objectFor(*served, options) : rootBinder(options);
  const bool all = names.empty();
  if (all && served != nullptr) {
    names.push_back(served->name);
  } else if (all) {
    names.push_back(kRootName);
    for (const catalog::Interface& i : catalog::interfaces()) {
      if (getterOf(i) != nullptr) names.push_back(i.name);
    }
  }
  ABinderProcess_setThreadPoolMaxThreadCount(2);
  ABinderProcess_startThreadPool();

  std::mutex printing;
  std::atomic<int> seen{0};
  std::vector<std::unique_ptr<Monitor>> monitors;
  std::vector<ndk::SpAIBinder> callbacks;  // kept alive for the daemon
  int registered = 0;
  for (const std::string& name : names) {
    const catalog::Interface& feature = interfaceNamed(name);
    size_t slot = 0;
    const catalog::Interface* callback = nullptr;
    const catalog::Method* registration = registrationOf(feature, &slot, &callback);
    if (registration == nullptr) {
      if (!all) fail(kExitUsage, feature.name + " has no method that registers a callback");
      continue;
    }
    std::string problem;
    const ndk::SpAIBinder object =
        served != nullptr ? objectFor(feature, options) : objectOf(feature, root, &problem);
    if (object.get() == nullptr) {
      std::cerr << "zeldctl monitor: " << problem << "\n";
      continue;
    }
    // One class per callback interface, under the callback's descriptor, so that the daemon
    // sees an ordinary callback object.
    AIBinder_Class* clazz = AIBinder_Class_define(callback->descriptor.c_str(), monitorCreate,
                                                  monitorDestroy, monitorTransact);
    monitors.push_back(std::make_unique<Monitor>(Monitor{callback, &printing, &seen}));
    ndk::SpAIBinder binder(AIBinder_new(clazz, monitors.back().get()));
    // Stable as the library's own callbacks are (bindings::createBinder): unmarked, it would
    // travel over RPC as a system binder, on which a vendor daemon's calls are refused.
    if (binder.get() != nullptr) AIBinder_markVintfStability(binder.get());
    std::vector<catalog::Value> values;
    for (const catalog::Type* type : registration->arguments)
      values.push_back(catalog::defaultValue(*type));
    values[slot].binder = binder;
    catalog::Value ignored;
    ndk::ScopedAStatus status = registration->call(object.get(), values, &ignored);
    if (!status.isOk()) {
      std::cerr << "zeldctl monitor: " << feature.name << "." << registration->name
                << " failed: " << status.getDescription() << "\n";
      continue;
    }
    callbacks.push_back(binder);
    ++registered;
    std::lock_guard<std::mutex> lock(printing);
    std::cerr << "monitoring " << callback->name << " through " << feature.name << "."
              << registration->name << std::endl;
  }
  if (registered == 0) fail(kExitFailed, "no callback could be registered");
  // A dead daemon makes no more callbacks: say so instead of waiting for the timeout.
  ndk::ScopedAIBinder_DeathRecipient death(AIBinder_DeathRecipient_new(onDaemonDied));
  (void)AIBinder_linkToDeath(root.get(), death.get(), nullptr);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int64_t>(timeout * 1000));
  while (!gStop && (count <= 0 || seen < count) &&
         (timeout <= 0 || std::chrono::steady_clock::now() < deadline)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::cout.flush();
  if (gDaemonDied) std::cerr << "zeldctl monitor: the daemon died" << std::endl;
  // Leave without tearing down the pool, which may be inside a callback right now.
  std::_Exit(gDaemonDied || (count > 0 && seen < count) ? kExitFailed : 0);
}

}  // namespace zeldctl
