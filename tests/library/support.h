// Test support for the interface library: parcel bytes, a scripted peer, and a wiretap on
// AIBinder_transact that records what the library sends.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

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
