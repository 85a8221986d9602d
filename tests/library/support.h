// Test support for the interface library: parcel bytes, a wiretap on AIBinder_transact that
// records what the library sends, the requests and records read off it, and a scripted peer.
// Table-driven checks of whole interfaces built on these are in interface_checks.h.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zeld_test {

using Bytes = std::vector<uint8_t>;

// The parcel's data bytes (no binder objects allowed).
Bytes bytesOf(const AParcel* parcel);
// A parcel holding `bytes`, positioned at 0.
ndk::ScopedAParcel parcelOf(const Bytes& bytes);
// Little-endian int32 words, the unit most layouts are written in.
Bytes words(std::initializer_list<int32_t> values);
Bytes concat(std::initializer_list<Bytes> parts);
// The int32 word at byte offset `offset`.
int32_t wordAt(const Bytes& bytes, size_t offset);

// One transaction as the library handed it to the platform.
struct SentTransaction {
  transaction_code_t code;
  binder_flags_t flags;
  Bytes request;  // empty when the request held binder objects
};

// Records every AIBinder_transact made in this process while it lives.
class Wiretap {
 public:
  Wiretap();
  ~Wiretap();
  const std::vector<SentTransaction>& sent() const;
  void clear();
};

// The flag words of a two-way and of a oneway request as the library sends them.
inline constexpr binder_flags_t kTwoWayFlags = 0x10000000;
inline constexpr binder_flags_t kOnewayFlags = 0x10000001;

// Bytes of the interface token that starts every request to `binder`.
size_t tokenSizeOf(AIBinder* binder);
// The request of the one transaction `send` makes, as the library handed it to the platform.
Bytes requestSentBy(const std::function<void()>& send);
// The arguments of `request`, a request to `binder`: what follows the interface token.
Bytes argumentsOf(AIBinder* binder, const Bytes& request);
// The arguments of the one request `send` makes to `binder`: argumentsOf(requestSentBy(send)).
Bytes argumentsSentBy(AIBinder* binder, const std::function<void()>& send);
// Delivers a request of `code` whose arguments are `arguments` (whole int32 words) to `binder`,
// as a peer would, with the two-way flags so that the stub's own answer comes back; the reply's
// bytes go to `replyBytes`.
binder_status_t deliver(AIBinder* binder, transaction_code_t code, const Bytes& arguments,
                        Bytes* replyBytes = nullptr);

// A record's envelope as its writer produces it.
template <typename R>
Bytes envelope(const R& record) {
  ndk::ScopedAParcel parcel(AParcel_create());
  EXPECT_EQ(record.writeToParcel(parcel.get()), STATUS_OK);
  return bytesOf(parcel.get());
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
  const Bytes bytes = envelope(record);
  ndk::ScopedAParcel parcel = parcelOf(bytes);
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

// A local binder of its own class with a given descriptor, answering with `onTransact`: a
// stand-in for a peer whose answers a test scripts (a newer or older or broken peer).
class ScriptedPeer {
 public:
  using Handler =
      std::function<binder_status_t(transaction_code_t, const AParcel* in, AParcel* out)>;
  ScriptedPeer(const char* descriptor, Handler handler);
  ~ScriptedPeer();
  const ndk::SpAIBinder& binder() const { return binder_; }
  // Codes received so far.
  const std::vector<transaction_code_t>& received() const { return received_; }

 private:
  static binder_status_t dispatch(AIBinder* binder, transaction_code_t code, const AParcel* in,
                                  AParcel* out);
  Handler handler_;
  std::vector<transaction_code_t> received_;
  ndk::SpAIBinder binder_;
};

// Writes an ok status header followed by `write(out)`.
binder_status_t replyOk(AParcel* out, const std::function<binder_status_t(AParcel*)>& write = {});

}  // namespace zeld_test
