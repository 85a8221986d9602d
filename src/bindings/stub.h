// Stub side of a call: the dispatch function the binder class hands every incoming transaction.
//
// For a method code: read the arguments in order into locals that start at their defaults (the
// first failed read ends the dispatch with its code, the implementation is not called and
// nothing is written), call the implementation, then for a two-way method write the status
// header and, when it is ok, the result. A oneway method's status is dropped. The two meta codes
// are answered from the interface's constants without the implementation; any other code is
// STATUS_UNKNOWN_TRANSACTION with nothing written.
#pragma once

#include "bindings/call_log.h"
#include "bindings/codec.h"
#include "bindings/method.h"

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

// Reads the arguments of `Member` from `in` in order; the first failing read ends it with its code.
template <auto Member>
[[nodiscard]] binder_status_t decodeArguments(const AParcel* in,
                                              typename Signature<Member>::Args* args) {
  return untilFailure(*args, [&](auto& argument) { return readValue(in, &argument); });
}

// What serve() shows an observer: nothing, unless the call is logged.
struct Unobserved {
  template <typename Args>
  void arguments(const Args&) {}
  template <typename Result>
  void outcome(const ndk::ScopedAStatus&, const Result&) {}
};

// Records what serve() read and what the implementation answered, and hands the record to the
// hook before the reply is written, so that a caller's next call is logged after this one.
struct LogObserver {
  TransactionLog* log;
  const char* argumentNames;
  const TransactionLogFunction& hook;
  std::chrono::steady_clock::time_point start;
  bool delivered = false;

  template <typename Args>
  void arguments(const Args& args) {
    logArguments(log, argumentNames, args);
  }
  template <typename Result>
  void outcome(const ndk::ScopedAStatus& status, const Result& result) {
    logStatus(log, status);
    if constexpr (!std::is_same_v<Result, NoResult>) {
      if (status.isOk()) log->result = toText(result);
    }
    logDuration(log, start);
    hook(*log);
    delivered = true;
  }
};

template <auto Member, typename Impl, typename Observer = Unobserved>
[[nodiscard]] binder_status_t serve(Impl& impl, CallKind kind, const AParcel* in, AParcel* out,
                                    Observer&& observer = {}) {
  using Sig = Signature<Member>;
  typename Sig::Args args{};
  binder_status_t status = decodeArguments<Member>(in, &args);
  if (status != STATUS_OK) return status;
  observer.arguments(args);

  ResultSlot<Member> result{};
  ndk::ScopedAStatus outcome = callWith<Member>(impl, args, &result);
  if (outcome.get() == nullptr) outcome = ndk::ScopedAStatus::ok();
  observer.outcome(outcome, result);
  if (kind == kOneway) return STATUS_OK;

  status = AParcel_writeStatusHeader(out, outcome.get());
  if (status != STATUS_OK) return status;
  if (!outcome.isOk()) return STATUS_OK;
  if constexpr (Sig::kHasResult) return writeValue(out, result);
  return STATUS_OK;
}

// serve() for a stub whose class has a log hook: the call, and its record to the hook. A
// request that could not be read is logged as that transaction failure; a reply that could not
// be written is not logged again. Kept out of line, as the proxy's.
template <auto Member, typename Bn, typename Entry>
[[nodiscard, gnu::noinline, gnu::cold]] binder_status_t serveLogged(Bn& impl, const Entry& entry,
                                                                    const AParcel* in,
                                                                    AParcel* out) {
  TransactionLog log =
      startLog<typename Signature<Member>::Interface>(TransactionLog::Side::kStub, entry, &impl);
  log.callingPid = AIBinder_getCallingPid();
  log.callingUid = AIBinder_getCallingUid();
  LogObserver observer{&log, entry.argumentNames, Bn::logFunc, std::chrono::steady_clock::now()};
  const binder_status_t status = serve<Member>(impl, entry.kind, in, out, observer);
  if (!observer.delivered) {
    logDuration(&log, observer.start);
    logStatus(&log, ndk::ScopedAStatus::fromStatus(status));
    Bn::logFunc(log);
  }
  return status;
}

// Answers a meta query: an ok status header, then the value.
template <typename T>
[[nodiscard]] binder_status_t answerMeta(AParcel* out, const T& value) {
  ndk::ScopedAStatus ok = ndk::ScopedAStatus::ok();
  binder_status_t status = AParcel_writeStatusHeader(out, ok.get());
  if (status != STATUS_OK) return status;
  return writeValue(out, value);
}

// Serves the entry at `Index` of `Table` on `impl`, through serveLogged when `kLogged`; an entry
// whose method cannot travel (its ZELD_METHOD has already stopped the build) is not served.
template <typename Bn, const auto& Table, size_t Index, bool kLogged>
[[nodiscard]] binder_status_t serveEntry(Bn& impl, const AParcel* in, AParcel* out) {
  using Entry = std::tuple_element_t<Index, std::decay_t<decltype(Table)>>;
  if constexpr (!Entry::kOnTheWire) {
    return STATUS_UNKNOWN_TRANSACTION;
  } else if constexpr (kLogged) {
    return serveLogged<Entry::kMember>(impl, std::get<Index>(Table), in, out);
  } else {
    return serve<Entry::kMember>(impl, std::get<Index>(Table).kind, in, out);
  }
}

// The entries' servers by position, which is their code less FIRST_CALL_TRANSACTION (method.h
// checks that codes run 1..n in table order), so a code finds its entry in one step.
template <typename Bn, const auto& Table, bool kLogged, size_t... Index>
constexpr auto serversOf(std::index_sequence<Index...>) {
  using Server = binder_status_t (*)(Bn&, const AParcel*, AParcel*);
  return std::array<Server, sizeof...(Index)>{&serveEntry<Bn, Table, Index, kLogged>...};
}

// The dispatch of interface `Interface`, whose local objects derive from `Bn`.
template <typename Interface, typename Bn, const auto& Table>
[[nodiscard]] binder_status_t dispatch(AIBinder* binder, transaction_code_t code, const AParcel* in,
                                       AParcel* out) {
  if (code == kGetInterfaceVersionCode) return answerMeta(out, Interface::version);
  if (code == kGetInterfaceHashCode) return answerMeta(out, Interface::hash);

  // Held for the whole call, so the object outlives a concurrent release of its binder.
  std::shared_ptr<Bn> impl = std::static_pointer_cast<Bn>(ndk::ICInterface::asInterface(binder));
  if (!impl) return STATUS_DEAD_OBJECT;

  constexpr size_t kEntries = std::tuple_size_v<std::decay_t<decltype(Table)>>;
  static constexpr auto kServers =
      serversOf<Bn, Table, false>(std::make_index_sequence<kEntries>{});
  static constexpr auto kLoggedServers =
      serversOf<Bn, Table, true>(std::make_index_sequence<kEntries>{});
  const size_t index = static_cast<size_t>(code) - FIRST_CALL_TRANSACTION;
  if (code < FIRST_CALL_TRANSACTION || index >= kEntries) return STATUS_UNKNOWN_TRANSACTION;
  // The hook is tested once, after the method is found; a call not logged takes its server as
  // without hooks.
  return (Bn::logFunc ? kLoggedServers : kServers)[index](*impl, in, out);
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
