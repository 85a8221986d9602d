// What the per-call log hook receives: one record per method call, on the proxy side
// (Bp<Name>::logFunc) when a proxy's call returns, on the stub side (Bn<Name>::logFunc) when the
// implementation has answered, before the reply is sent (so one caller's calls are logged in
// their order). Both are static members of each interface's classes, empty by default;
// an empty hook costs the call one test.
//
//   BpZeldLbs::logFunc = [](const TransactionLog& log) { ... };
//
// Set a hook before the calls it should see start (before a service is published, before a
// client's first call) and leave it while calls run: the hooks are plain statics, read
// without a lock on every call. The hook runs on the calling thread (a proxy's caller, a stub's
// binder thread), several at once; it must not block. The meta methods (getInterfaceVersion,
// getInterfaceHash) are not logged.
#pragma once

#include <android/binder_status.h>

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

struct TransactionLog {
  enum class Side { kProxy, kStub };

  Side side = Side::kProxy;
  const char* interfaceName = "";  // "IZeldLbs"
  const char* methodName = "";     // "sendBatteryState"
  bool oneway = false;
  const void* object = nullptr;  // the proxy or the stub object the call went through

  // Stub side: the caller as the platform knows it; -1 on the proxy side.
  pid_t callingPid = -1;
  uid_t callingUid = static_cast<uid_t>(-1);

  // The arguments as (name, text), in order, names as the interface declares them and text as
  // the tools print values. A stub that could not read the arguments logs none.
  std::vector<std::pair<std::string, std::string>> arguments;
  // The result's text when the call succeeded and the method has one; empty otherwise.
  std::string result;

  // How the call ended. `transactionError` is the binder status when the call failed as a
  // transaction (a parcel or transport failure, an unknown method: exceptionCode is then
  // EX_TRANSACTION_FAILED), STATUS_OK otherwise; `exceptionCode` and `serviceSpecificError`
  // are those of the method's status; `status` is its description ("ok" when it succeeded).
  // A oneway call's proxy sees only whether the transaction was sent; its stub logs the status
  // the implementation returned, which is not sent back.
  binder_status_t transactionError = STATUS_OK;
  binder_exception_t exceptionCode = EX_NONE;
  int32_t serviceSpecificError = 0;
  std::string status;

  // From the call's start to its end on this side: the round trip on the proxy side; reading
  // the arguments and the implementation on the stub side.
  double durationMs = 0.0;
};

using TransactionLogFunction = std::function<void(const TransactionLog&)>;

}  // namespace aidl::vendor::tavlo::hardware::zeld
