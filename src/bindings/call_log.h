// Filling a TransactionLog (zeld/transaction_log.h) for the per-call log hooks: what the proxy
// and the stub share. Used only when a hook is set, so nothing here is on the path of a call
// that is not logged.
#pragma once

#include "bindings/method.h"
#include "bindings/text.h"

#include <zeld/transaction_log.h>

#include <android/binder_auto_utils.h>

#include <chrono>
#include <string>
#include <tuple>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

// A record of the call of `entry` on `object`, with its identity and start time set.
template <typename Interface, typename Entry>
[[nodiscard]] TransactionLog startLog(TransactionLog::Side side, const Entry& entry,
                                      const void* object) {
  TransactionLog log;
  log.side = side;
  log.interfaceName = shortName(Interface::descriptor);
  log.methodName = entry.name;
  log.oneway = entry.kind == kOneway;
  log.object = object;
  return log;
}

// Adds each argument of `values` (a tuple) with its name from `names` ("int1 gnssLocation2").
template <typename Values>
void logArguments(TransactionLog* log, const char* names, const Values& values) {
  std::vector<std::string> split = splitNames(names);
  size_t index = 0;
  std::apply(
      [&](const auto&... value) {
        ((log->arguments.emplace_back(index < split.size() ? split[index] : std::string(),
                                      toText(value)),
          ++index),
         ...);
      },
      values);
}

// Sets how the call ended from the status it returned.
inline void logStatus(TransactionLog* log, const ndk::ScopedAStatus& status) {
  log->exceptionCode = status.getExceptionCode();
  log->transactionError =
      log->exceptionCode == EX_TRANSACTION_FAILED ? status.getStatus() : STATUS_OK;
  log->serviceSpecificError = status.getServiceSpecificError();
  log->status = status.isOk() ? std::string("ok") : status.getDescription();
}

inline void logDuration(TransactionLog* log, std::chrono::steady_clock::time_point start) {
  log->durationMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
