// Proxy side of a call: one binder transaction per method call.
//
//   request  interface token (written by the platform), then the arguments in order
//   reply    status header; then, when it is ok and the method has one, the result
//
// Oneway calls read no reply: they return ok once the platform accepted the transaction.
// A transaction answered STATUS_UNKNOWN_TRANSACTION goes to the interface's default
// implementation when one is installed (the call holds it until it returns). The caller's result is
// written only by the final read.
#pragma once

#include "bindings/call_log.h"
#include "bindings/codec.h"
#include "bindings/method.h"

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

[[nodiscard]] inline ndk::ScopedAStatus statusOf(binder_status_t code) {
  return ndk::ScopedAStatus::fromStatus(code);
}

// How a call ended, for the meta methods that must not cache a delegated answer.
enum class Answered { kByPeer, kByDefault, kNot };

// The parameters of a signature as const references to their plain types; what the proxy
// writes, so that each argument travels as the method declares it.
template <typename Params>
struct DeclaredReferences;
template <typename... P>
struct DeclaredReferences<std::tuple<P...>> {
  using type = std::tuple<const std::decay_t<P>&...>;
};

// Whether `Given` are exactly the parameters of `Member`, result pointer included: the same
// count, in order, each of its declared type whether passed by value or by reference. No
// conversion is allowed, so an int64 passed where the method declares an int32 is refused.
template <typename Params, typename... Given>
struct SameParameters;
template <typename... P, typename... Given>
struct SameParameters<std::tuple<P...>, Given...>
    : std::is_same<std::tuple<std::decay_t<P>...>, std::tuple<std::decay_t<Given>...>> {};
template <auto Member, typename... Given>
inline constexpr bool passesItsParameters =
    SameParameters<typename Signature<Member>::Params, Given...>::value;

// Sends `Member` with `params` (its arguments, then its result pointer if it has one) on `binder`.
template <auto Member, typename... Given>
[[nodiscard]] ndk::ScopedAStatus transact(const ndk::SpAIBinder& binder, transaction_code_t code,
                                          CallKind kind, Answered* answered,
                                          const Given&... params) {
  using Sig = Signature<Member>;
  using Interface = typename Sig::Interface;
  const typename DeclaredReferences<typename Sig::Params>::type values(params...);
  *answered = Answered::kNot;

  ndk::ScopedAParcel request;
  binder_status_t status = AIBinder_prepareTransaction(binder.get(), request.getR());
  if (status != STATUS_OK) return statusOf(status);
  status = untilFailure(leading<Sig::kArgCount>(values),
                        [&](const auto& argument) { return writeValue(request.get(), argument); });
  if (status != STATUS_OK) return statusOf(status);

  ndk::ScopedAParcel reply;
  status = AIBinder_transact(binder.get(), code, request.getR(), reply.getR(), flagsFor(kind));
  if (status == STATUS_UNKNOWN_TRANSACTION) {
    // A reference of the call's own, taken atomically: another thread's setDefaultImpl may
    // replace the installed implementation, and free it, while this call runs in it.
    if (const std::shared_ptr<Interface> fallback = std::atomic_load(&Interface::default_impl)) {
      *answered = Answered::kByDefault;
      return (fallback.get()->*Member)(params...);
    }
  }
  if (status != STATUS_OK) return statusOf(status);
  if (kind == kOneway) return ndk::ScopedAStatus::ok();

  ndk::ScopedAStatus remote;
  status = AParcel_readStatusHeader(reply.get(), remote.getR());
  if (status != STATUS_OK) return statusOf(status);
  if (!remote.isOk()) return remote;
  if constexpr (Sig::kHasResult) {
    status = readValue(reply.get(), std::get<Sig::kArgCount>(values));
    if (status != STATUS_OK) return statusOf(status);
  }
  *answered = Answered::kByPeer;
  return remote;
}

// transact() for a proxy whose class has a log hook: the call, then its record to the hook.
// Kept out of line, so that the path of a call that is not logged stays as it was.
template <auto Member, typename Bp, typename Entry, typename... Given>
[[nodiscard, gnu::noinline, gnu::cold]] ndk::ScopedAStatus transactLogged(Bp& proxy,
                                                                          const Entry& entry,
                                                                          const Given&... params) {
  using Sig = Signature<Member>;
  const typename DeclaredReferences<typename Sig::Params>::type values(params...);
  TransactionLog log =
      startLog<typename Sig::Interface>(TransactionLog::Side::kProxy, entry, &proxy);
  logArguments(&log, entry.argumentNames, leading<Sig::kArgCount>(values));
  const auto start = std::chrono::steady_clock::now();
  Answered answered;
  ndk::ScopedAStatus status =
      transact<Member>(proxy.asBinder(), entry.code, entry.kind, &answered, params...);
  logDuration(&log, start);
  logStatus(&log, status);
  if constexpr (Sig::kHasResult) {
    if (status.isOk()) log.result = toText(*std::get<Sig::kArgCount>(values));
  }
  Bp::logFunc(log);
  return status;
}

// The proxy half of interface `Bp`'s bindings; `Table` is the interface's method table.
template <typename Bp, const auto& Table>
struct Proxy {
  // A proxy method whose entry is missing stops the build here, once, with its name in the
  // condition, and so does a body that passes anything but the method's own parameters, in
  // order; the call then compiles to nothing so that no second error follows. So does the call
  // of a method that cannot travel, whose entry has already stopped the build.
  template <auto Member, typename... Params>
  [[nodiscard]] static ndk::ScopedAStatus call(Bp& proxy, const Params&... params) {
    static_assert(methodIsInItsTable<Member, decltype(Table)>,
                  "this method has no entry in its interface's method table: add "
                  "ZELD_METHOD(<method>, kTwoWay or kOneway, \"<argument names>\") at the place "
                  "of its code");
    static_assert(passesItsParameters<Member, Params...>,
                  "this call does not pass the method's own parameters: pass each argument in "
                  "order, of its declared type, then the result pointer if the method has one");
    if constexpr (methodIsInItsTable<Member, decltype(Table)> &&
                  passesItsParameters<Member, Params...> && Method<Member>::kOnTheWire) {
      constexpr const auto& entry = entryOf<Member>(Table);
      if (Bp::logFunc) return transactLogged<Member>(proxy, entry, params...);
      Answered answered;
      return transact<Member>(proxy.asBinder(), entry.code, entry.kind, &answered, params...);
    } else {
      return statusOf(STATUS_UNKNOWN_TRANSACTION);
    }
  }

  // Asks the peer once; a value of -1 or a delegated answer leaves the cache unset.
  template <typename Interface>
  [[nodiscard]] static ndk::ScopedAStatus interfaceVersion(Bp& proxy, int32_t* result) {
    if (const int32_t cached = proxy.cachedVersion.load(); cached != -1) {
      *result = cached;
      return ndk::ScopedAStatus::ok();
    }
    Answered answered;
    ndk::ScopedAStatus status = transact<&Interface::getInterfaceVersion>(
        proxy.asBinder(), kGetInterfaceVersionCode, kTwoWay, &answered, result);
    if (answered == Answered::kByPeer) proxy.cachedVersion.store(*result);
    return status;
  }

  // Runs whole under the proxy's hash mutex, so concurrent queries ask the peer once.
  template <typename Interface>
  [[nodiscard]] static ndk::ScopedAStatus interfaceHash(Bp& proxy, std::string* result) {
    std::lock_guard<std::mutex> lock(proxy.cachedHashMutex);
    if (proxy.cachedHash != "-1") {
      *result = proxy.cachedHash;
      return ndk::ScopedAStatus::ok();
    }
    Answered answered;
    ndk::ScopedAStatus status = transact<&Interface::getInterfaceHash>(
        proxy.asBinder(), kGetInterfaceHashCode, kTwoWay, &answered, result);
    if (answered == Answered::kByPeer) proxy.cachedHash = *result;
    return status;
  }
};

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
