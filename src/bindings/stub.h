// Stub side of a call: the dispatch function the binder class hands every incoming transaction.
//
// For a method code: read the arguments in order into locals that start at their defaults (the
// first failed read ends the dispatch with its code, the implementation is not called and
// nothing is written), call the implementation, then for a two-way method write the status
// header and, when it is ok, the result. A oneway method's status is dropped. The two meta codes
// are answered from the interface's constants without the implementation; any other code is
// STATUS_UNKNOWN_TRANSACTION with nothing written.
#pragma once

#include "bindings/codec.h"
#include "bindings/method.h"

#include <android/binder_auto_utils.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <array>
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

template <auto Member, typename Impl>
[[nodiscard]] binder_status_t serve(Impl& impl, CallKind kind, const AParcel* in, AParcel* out) {
  using Sig = Signature<Member>;
  typename Sig::Args args{};
  binder_status_t status = decodeArguments<Member>(in, &args);
  if (status != STATUS_OK) return status;

  ResultSlot<Member> result{};
  ndk::ScopedAStatus outcome = callWith<Member>(impl, args, &result);
  if (kind == kOneway) return STATUS_OK;

  if (outcome.get() == nullptr) outcome = ndk::ScopedAStatus::ok();
  status = AParcel_writeStatusHeader(out, outcome.get());
  if (status != STATUS_OK) return status;
  if (!outcome.isOk()) return STATUS_OK;
  if constexpr (Sig::kHasResult) return writeValue(out, result);
  return STATUS_OK;
}

// Answers a meta query: an ok status header, then the value.
template <typename T>
[[nodiscard]] binder_status_t answerMeta(AParcel* out, const T& value) {
  ndk::ScopedAStatus ok = ndk::ScopedAStatus::ok();
  binder_status_t status = AParcel_writeStatusHeader(out, ok.get());
  if (status != STATUS_OK) return status;
  return writeValue(out, value);
}

// Serves the entry at `Index` of `Table` on `impl`; an entry whose method cannot travel (its
// ZELD_METHOD has already stopped the build) is not served.
template <typename Bn, const auto& Table, size_t Index>
[[nodiscard]] binder_status_t serveEntry(Bn& impl, const AParcel* in, AParcel* out) {
  using Entry = std::tuple_element_t<Index, std::decay_t<decltype(Table)>>;
  if constexpr (Entry::kOnTheWire) {
    return serve<Entry::kMember>(impl, std::get<Index>(Table).kind, in, out);
  } else {
    return STATUS_UNKNOWN_TRANSACTION;
  }
}

// The entries' servers by position, which is their code less FIRST_CALL_TRANSACTION (method.h
// checks that codes run 1..n in table order), so a code finds its entry in one step.
template <typename Bn, const auto& Table, size_t... Index>
constexpr auto serversOf(std::index_sequence<Index...>) {
  using Server = binder_status_t (*)(Bn&, const AParcel*, AParcel*);
  return std::array<Server, sizeof...(Index)>{&serveEntry<Bn, Table, Index>...};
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
  static constexpr auto kServers = serversOf<Bn, Table>(std::make_index_sequence<kEntries>{});
  const size_t index = static_cast<size_t>(code) - FIRST_CALL_TRANSACTION;
  if (code < FIRST_CALL_TRANSACTION || index >= kEntries) return STATUS_UNKNOWN_TRANSACTION;
  return kServers[index](*impl, in, out);
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
