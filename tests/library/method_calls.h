// Tables of method calls for in-process tests of an interface: each entry names a method, its
// code and kind as the interface declares them, and how to call it with plain arguments.
#pragma once

#include "recording_impls.h"
#include "support.h"

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_stability.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zeld_test {

inline constexpr binder_flags_t kTwoWayFlags = 0x10000000;
inline constexpr binder_flags_t kOnewayFlags = 0x10000001;

template <typename I>
struct MethodCall {
  const char* name;
  transaction_code_t code;
  bool oneway;
  std::function<ndk::ScopedAStatus(I&)> invoke;
};

// Each call of `calls` on a proxy of `local` sends one transaction with the call's code and
// flag word, and reaches the method of that name.
template <typename Bp, typename Local, typename Calls>
void expectCodesAndKinds(const std::shared_ptr<Local>& local, const Calls& calls) {
  auto proxy = ndk::SharedRefBase::make<Bp>(local->asBinder());
  for (const auto& call : calls) {
    SCOPED_TRACE(call.name);
    Wiretap tap;
    EXPECT_TRUE(call.invoke(*proxy).isOk());
    ASSERT_EQ(tap.sent().size(), 1u);
    EXPECT_EQ(tap.sent()[0].code, call.code);
    EXPECT_EQ(tap.sent()[0].flags, call.oneway ? kOnewayFlags : kTwoWayFlags);
    const std::string last = local->last();
    EXPECT_EQ(last.substr(0, last.find('(')), call.name);
  }
  EXPECT_EQ(local->calls().size(), calls.size());
}

// expectCodesAndKinds for a recording `Local`; then a default implementation answers -74 for
// each call, and a failing implementation is reported for two-way calls only.
template <typename Bp, typename Local, typename Default, typename I>
void expectMethodTable(const std::vector<MethodCall<I>>& calls) {
  auto local = ndk::SharedRefBase::make<Local>();
  expectCodesAndKinds<Bp>(local, calls);
  auto proxy = ndk::SharedRefBase::make<Bp>(local->asBinder());

  auto fallback = ndk::SharedRefBase::make<Default>();
  for (const auto& call : calls) {
    SCOPED_TRACE(call.name);
    EXPECT_EQ(call.invoke(*fallback).getStatus(), STATUS_UNKNOWN_TRANSACTION);
  }

  local->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(3); });
  for (const auto& call : calls) {
    SCOPED_TRACE(call.name);
    ndk::ScopedAStatus status = call.invoke(*proxy);
    EXPECT_EQ(status.isOk(), call.oneway);
    if (!call.oneway) {
      EXPECT_EQ(status.getServiceSpecificError(), 3);
    }
  }
}

// A record's envelope as its writer produces it.
template <typename R>
Bytes envelope(const R& record) {
  ndk::ScopedAParcel parcel(AParcel_create());
  EXPECT_EQ(record.writeToParcel(parcel.get()), STATUS_OK);
  return bytesOf(parcel.get());
}

// Bytes of the interface token that `binder`'s requests start with.
inline size_t tokenSize(AIBinder* binder) {
  ndk::ScopedAParcel request;
  if (AIBinder_prepareTransaction(binder, request.getR()) != STATUS_OK) return 0;
  return static_cast<size_t>(AParcel_getDataSize(request.get()));
}

// The request of the one transaction `send` makes, as the library handed it to the platform.
inline Bytes requestSentBy(const std::function<void()>& send) {
  Wiretap tap;
  send();
  EXPECT_EQ(tap.sent().size(), 1u);
  return tap.sent().empty() ? Bytes() : tap.sent()[0].request;
}

// The arguments of `request`, a request to `binder`: what follows the interface token.
inline Bytes argumentsOf(AIBinder* binder, const Bytes& request) {
  const size_t token = tokenSize(binder);
  EXPECT_GE(request.size(), token);
  if (request.size() < token) return {};
  return Bytes(request.begin() + static_cast<long>(token), request.end());
}

// Hands the stub of `binder` a request of `code` whose arguments are `arguments` (whole int32
// words), as a two-way transaction so that the dispatch's code comes back.
inline binder_status_t transactWords(AIBinder* binder, transaction_code_t code,
                                     const Bytes& arguments) {
  ndk::ScopedAParcel request;
  binder_status_t status = AIBinder_prepareTransaction(binder, request.getR());
  if (status != STATUS_OK) return status;
  for (size_t offset = 0; offset + 4 <= arguments.size(); offset += 4)
    AParcel_writeInt32(request.get(), wordAt(arguments, offset));
  ndk::ScopedAParcel reply;
  return AIBinder_transact(binder, code, request.getR(), reply.getR(), FLAG_PRIVATE_VENDOR);
}

}  // namespace zeld_test
