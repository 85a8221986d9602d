// The reply parcels of oneway calls, kept per thread (parcel_internal.h, takeOnewayReply): a
// oneway call's reply is always empty, so a stream of them need not allocate one each;
// AParcel_delete hands such a reply back here instead of freeing it.

#include "parcel_internal.h"

#include <new>

namespace binder_host {
namespace {

// Under AddressSanitizer every reply is a fresh allocation, so that a use after
// AParcel_delete is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepOnewayReplies = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepOnewayReplies = false;
#else
constexpr bool kKeepOnewayReplies = true;
#endif
#else
constexpr bool kKeepOnewayReplies = true;
#endif

// A reply that grew beyond this (a local oneway call's stub wrote into it) is not kept.
constexpr size_t kMaxKeptReplyRoom = 4096;

// Trivially destructible, so that it can be used while the thread's destructors run; the
// holder below frees what it keeps when the thread ends, and from then on keeps nothing.
struct KeptReply {
  AParcel* parcel = nullptr;
  bool closed = false;
};
thread_local KeptReply tKeptReply;
struct KeptReplyHolder {
  ~KeptReplyHolder() {
    tKeptReply.closed = true;
    delete tKeptReply.parcel;
    tKeptReply.parcel = nullptr;
  }
};
thread_local KeptReplyHolder tKeptReplyHolder;

}  // namespace

AParcel* takeOnewayReply() {
  AParcel* parcel = nullptr;
  if (tKeptReply.parcel != nullptr) {
    parcel = tKeptReply.parcel;
    tKeptReply.parcel = nullptr;
  } else {
    parcel = new (std::nothrow) AParcel();
    if (parcel == nullptr) return nullptr;
  }
  parcel->setOnewayReply(kKeepOnewayReplies);
  return parcel;
}

bool keepOnewayReply(AParcel* parcel) {
  if (parcel == nullptr || !parcel->isOnewayReply()) return false;
  if (tKeptReply.closed || tKeptReply.parcel != nullptr) return false;
  parcel->reset();
  if (parcel->roomSize() > kMaxKeptReplyRoom) return false;
  static_cast<void>(&tKeptReplyHolder);  // registers its destructor for this thread
  tKeptReply.parcel = parcel;
  return true;
}

}  // namespace binder_host
