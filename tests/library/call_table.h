// Checks of an interface's method table from outside the library: a table of calls written from
// the interface's documented codes and kinds, run against a recording implementation through a
// proxy, against the default implementation, and with an implementation that fails.
#pragma once

#include "recording_impls.h"
#include "support.h"

#include <android/binder_stability.h>
#include <zeld/catalog.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace zeld_test {

inline constexpr binder_flags_t kTwoWayFlags = 0x10000000;
inline constexpr binder_flags_t kOnewayFlags = 0x10000001;

template <typename I>
struct Call {
  const char* name;
  uint32_t code;
  bool oneway;
  std::function<ndk::ScopedAStatus(I&)> invoke;
};

// Each call on a proxy sends one transaction with its code and flag word and reaches the method
// of its name; the default implementation answers -74 for every one; an implementation error
// comes back for the two-way methods only.
template <typename Bp, typename Local, typename Default, typename I>
void expectMethodTable(const std::vector<Call<I>>& calls) {
  auto local = ndk::SharedRefBase::make<Local>();
  auto proxy = ndk::SharedRefBase::make<Bp>(local->asBinder());
  for (const Call<I>& call : calls) {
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

  auto fallback = ndk::SharedRefBase::make<Default>();
  for (const Call<I>& call : calls) {
    SCOPED_TRACE(call.name);
    EXPECT_EQ(call.invoke(*fallback).getStatus(), STATUS_UNKNOWN_TRANSACTION);
  }

  local->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(3); });
  for (const Call<I>& call : calls) {
    SCOPED_TRACE(call.name);
    ndk::ScopedAStatus status = call.invoke(*proxy);
    EXPECT_EQ(status.isOk(), call.oneway);
    if (!call.oneway) {
      EXPECT_EQ(status.getServiceSpecificError(), 3);
    }
  }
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

// Bytes of the interface token that starts every request to `binder`.
inline size_t tokenSizeOf(const ndk::SpAIBinder& binder) {
  ndk::ScopedAParcel request;
  EXPECT_EQ(AIBinder_prepareTransaction(binder.get(), request.getR()), STATUS_OK);
  return bytesOf(request.get()).size();
}

// The argument bytes (after the token) of the one request `send` makes to `binder`.
inline Bytes argumentsOf(const ndk::SpAIBinder& binder, const std::function<void()>& send) {
  const size_t token = tokenSizeOf(binder);
  Wiretap tap;
  send();
  EXPECT_EQ(tap.sent().size(), 1u);
  if (tap.sent().empty()) return {};
  const Bytes& request = tap.sent()[0].request;
  return Bytes(request.begin() + static_cast<long>(token), request.end());
}

// Delivers a request of `code` whose arguments are `arguments` to `binder`, as a peer would, with
// the two-way flags so that the stub's own answer comes back; the reply's bytes go to `reply`.
inline binder_status_t deliver(const ndk::SpAIBinder& binder, uint32_t code, const Bytes& arguments,
                               Bytes* replyBytes = nullptr) {
  ndk::ScopedAParcel request;
  binder_status_t status = AIBinder_prepareTransaction(binder.get(), request.getR());
  if (status != STATUS_OK) return status;
  for (size_t i = 0; i + 4 <= arguments.size(); i += 4)
    AParcel_writeInt32(request.get(), wordAt(arguments, i));
  ndk::ScopedAParcel reply;
  status = AIBinder_transact(binder.get(), code, request.getR(), reply.getR(), FLAG_PRIVATE_VENDOR);
  if (replyBytes != nullptr && reply.get() != nullptr) *replyBytes = bytesOf(reply.get());
  return status;
}

// The size word and the bytes that `record`'s writer produces, and whether they read back equal.
template <typename R>
struct Written {
  int32_t sizeWord;
  size_t bytes;
  bool readsBackEqual;
};
template <typename R>
Written<R> written(const R& record) {
  ndk::ScopedAParcel parcel(AParcel_create());
  EXPECT_EQ(record.writeToParcel(parcel.get()), STATUS_OK);
  const Bytes bytes = bytesOf(parcel.get());
  AParcel_setDataPosition(parcel.get(), 0);
  R back;
  EXPECT_EQ(back.readFromParcel(parcel.get()), STATUS_OK);
  return {bytes.size() >= 4 ? wordAt(bytes, 0) : -1, bytes.size(), back == record};
}

// Reads `bytes` into a default-constructed R: the status, the record's text and where the reader
// left the parcel.
struct ReadOutcome {
  binder_status_t status;
  std::string text;
  int32_t endPosition;
};
template <typename R>
ReadOutcome readInto(const Bytes& bytes) {
  ndk::ScopedAParcel parcel = parcelOf(bytes);
  R record;
  const binder_status_t status = record.readFromParcel(parcel.get());
  return {status, record.toString(), AParcel_getDataPosition(parcel.get())};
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
