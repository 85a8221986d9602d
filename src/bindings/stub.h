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

#include <memory>
#include <tuple>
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

// The dispatch of interface `Interface`, whose local objects derive from `Bn`.
template <typename Interface, typename Bn, const auto& Table>
[[nodiscard]] binder_status_t dispatch(AIBinder* binder, transaction_code_t code, const AParcel* in,
                                       AParcel* out) {
  if (code == kGetInterfaceVersionCode) return answerMeta(out, Interface::version);
  if (code == kGetInterfaceHashCode) return answerMeta(out, Interface::hash);

  // Held for the whole call, so the object outlives a concurrent release of its binder.
  std::shared_ptr<Bn> impl = std::static_pointer_cast<Bn>(ndk::ICInterface::asInterface(binder));
  if (!impl) return STATUS_DEAD_OBJECT;

  binder_status_t status = STATUS_OK;
  const bool known = visitEntry(Table, code, [&](const auto& entry) {
    using Entry = std::decay_t<decltype(entry)>;
    status = serve<Entry::kMember>(*impl, entry.kind, in, out);
  });
  return known ? status : STATUS_UNKNOWN_TRANSACTION;
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
