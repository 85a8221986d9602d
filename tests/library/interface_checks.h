// Table-driven checks of an interface from outside the library, written from the interface's
// documented tables: its method table (codes and kinds, run against a recording implementation
// through a proxy, against the default implementation, and with an implementation that fails),
// its methods' signatures and its records' fields in the catalog, the arguments its proxies send,
// the requests its stubs refuse, and what its results hold. The bytes, requests and records these
// read are support.h's.
#pragma once

#include "recording_impls.h"
#include "support.h"

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <zeld/catalog.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace zeld_test {

// One method of interface I: its name, its code and kind as the interface declares them, and how
// to call it with plain arguments.
template <typename I>
struct MethodCall {
  const char* name;
  transaction_code_t code;
  bool oneway;
  std::function<ndk::ScopedAStatus(I&)> invoke;
};

// Each call on a proxy of `local` sends one transaction with the call's code and flag word, and
// reaches the method of that name.
template <typename Bp, typename Local, typename I>
void expectCodesAndKinds(const std::shared_ptr<Local>& local,
                         const std::vector<MethodCall<I>>& calls) {
  auto proxy = ndk::SharedRefBase::make<Bp>(local->asBinder());
  for (const MethodCall<I>& call : calls) {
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

// The default implementation answers -74 (unknown transaction) for every call.
template <typename Default, typename I>
void expectDefaultAnswersUnknown(const std::vector<MethodCall<I>>& calls) {
  auto fallback = ndk::SharedRefBase::make<Default>();
  for (const MethodCall<I>& call : calls) {
    SCOPED_TRACE(call.name);
    EXPECT_EQ(call.invoke(*fallback).getStatus(), STATUS_UNKNOWN_TRANSACTION);
  }
}

// With `local` failing every call, the error comes back through a proxy for the two-way calls
// only; a oneway call is ok.
template <typename Bp, typename Local, typename I>
void expectOnlyTwoWayFailuresReported(const std::shared_ptr<Local>& local,
                                      const std::vector<MethodCall<I>>& calls) {
  auto proxy = ndk::SharedRefBase::make<Bp>(local->asBinder());
  local->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(3); });
  for (const MethodCall<I>& call : calls) {
    SCOPED_TRACE(call.name);
    ndk::ScopedAStatus status = call.invoke(*proxy);
    EXPECT_EQ(status.isOk(), call.oneway);
    if (!call.oneway) {
      EXPECT_EQ(status.getServiceSpecificError(), 3);
    }
  }
}

// The three checks above, for a recording `Local` and the `Default` implementation.
template <typename Bp, typename Local, typename Default, typename I>
void expectMethodTable(const std::vector<MethodCall<I>>& calls) {
  auto local = ndk::SharedRefBase::make<Local>();
  expectCodesAndKinds<Bp>(local, calls);
  expectDefaultAnswersUnknown<Default>(calls);
  expectOnlyTwoWayFailuresReported<Bp>(local, calls);
}

// One method's argument and result types in the interface language ("int", "long", "char",
// "int[]", "GnssLocation", "IGeofenceInterface.Point[]", ...); an empty result for none.
struct SignatureRow {
  const char* name;
  std::vector<std::string> arguments;
  std::string result;
};

// The interface `descriptorOrName` has exactly these methods, in code order 1 to n, with these
// argument and result types: a member type that drifts (a long held as an int, a char as an
// int, two arguments swapped) shows here even where its wire form would not.
inline void expectSignatures(const char* descriptorOrName, const std::vector<SignatureRow>& rows) {
  SCOPED_TRACE(descriptorOrName);
  const zeld::catalog::Interface* entry = zeld::catalog::findInterface(descriptorOrName);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->methods.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const zeld::catalog::Method& m = entry->methods[i];
    EXPECT_EQ(m.code, i + 1);
    EXPECT_STREQ(m.name, rows[i].name);
    EXPECT_EQ(m.argumentTypes, rows[i].arguments);
    EXPECT_EQ(m.resultType, rows[i].result);
  }
}

// One record field: its name and its type in the interface language ("byte", "char", "byte[]",
// "SsbInfo[]", "GnssLocation", ...).
struct FieldRow {
  const char* name;
  std::string type;
};

// The record `name` ("OfflineDb", "IRemoteVehicleInterface.RemoteSensorData") has this
// descriptor and exactly these fields in declaration order: a member whose type drifts to one of
// the same width (an int held as a float, a byte as a boolean) shows here though its wire size
// stays the same.
inline void expectRecordFields(const std::string& name, const std::string& descriptor,
                               const std::vector<FieldRow>& rows) {
  SCOPED_TRACE(name);
  const zeld::catalog::Type* record = nullptr;
  for (const zeld::catalog::Type* t : zeld::catalog::records()) {
    if (t->name == name) record = t;
  }
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->descriptor, descriptor);
  ASSERT_EQ(record->fields.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(record->fields[i].name, rows[i].name);
    ASSERT_NE(record->fields[i].type, nullptr);
    EXPECT_EQ(record->fields[i].type->name, rows[i].type);
  }
}

// A call through a proxy, the arguments (after the token) its one request carries to `binder`,
// and the call the implementation behind `log` records.
struct SentArguments {
  const char* name;
  ndk::SpAIBinder binder;
  std::function<ndk::ScopedAStatus()> send;
  Bytes arguments;
  CallLog* log;
  std::string call;
};

// Each case's call is ok, sends its arguments and arrives as its call.
inline void expectArgumentsSent(const std::vector<SentArguments>& cases) {
  for (const SentArguments& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(argumentsSentBy(c.binder.get(), [&] { EXPECT_TRUE(c.send().isOk()); }), c.arguments);
    EXPECT_EQ(c.log->last(), c.call);
  }
}

// A request of `code` with `arguments` delivered to `binder`, which its stub refuses with
// `status` before the implementation behind `log` sees it.
struct RefusedRequest {
  const char* name;
  CallLog* log;
  ndk::SpAIBinder binder;
  transaction_code_t code;
  Bytes arguments;
  binder_status_t status;
};

// Each case's request is answered with its status, and its implementation records no call.
inline void expectRefused(const std::vector<RefusedRequest>& cases) {
  for (const RefusedRequest& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(deliver(c.binder.get(), c.code, c.arguments), c.status);
    EXPECT_TRUE(c.log->calls().empty());
  }
}

// A method with a result, for checking what the caller's result holds: `call` starts it at 7
// (true for a boolean), calls, and reports it widened; `choose` makes the implementation answer
// `chosen`.
struct ResultCase {
  const char* name;
  CallLog* log;
  std::function<void()> choose;
  std::function<ndk::ScopedAStatus(int64_t*)> call;
  int64_t chosen;
};

template <typename R, typename F>
std::function<ndk::ScopedAStatus(int64_t*)> resultOf(F call) {
  return [call](int64_t* out) {
    R result = static_cast<R>(7);
    ndk::ScopedAStatus status = call(&result);
    *out = std::is_same_v<R, bool> ? (result ? 7 : 0) : static_cast<int64_t>(result);
    return status;
  };
}

// Unset by the implementation, the result is its default; chosen, it arrives; after an error,
// the caller's own value is left untouched.
inline void expectResults(const std::vector<ResultCase>& cases) {
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t result = -1;
    EXPECT_TRUE(c.call(&result).isOk());
    EXPECT_EQ(result, 0);
    c.choose();
    EXPECT_TRUE(c.call(&result).isOk());
    EXPECT_EQ(result, c.chosen);
    c.log->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(4); });
    EXPECT_EQ(c.call(&result).getServiceSpecificError(), 4);
    EXPECT_EQ(result, 7);
    c.log->answerWith({});
  }
}

}  // namespace zeld_test
