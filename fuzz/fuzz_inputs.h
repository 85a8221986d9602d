// How the fuzzers of the package read their inputs: the first bytes choose the target (an
// interface and a method, or a record), the rest is parcel data. Shared with the seed
// generator, which writes inputs of the same form.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zeld_fuzz {

// Method selector byte -> transaction code: the tables' codes and their neighbours (0..61),
// and the two meta codes.
inline transaction_code_t codeFor(uint8_t selector) {
  const uint8_t code = selector & 0x3f;
  if (code == 62) return LAST_CALL_TRANSACTION - 1;
  if (code == 63) return LAST_CALL_TRANSACTION;
  return code;
}

// A parcel holding `size` bytes of data, positioned at its start; empty for no bytes.
inline ndk::ScopedAParcel parcelOf(const uint8_t* data, size_t size) {
  ndk::ScopedAParcel parcel(AParcel_create());
  if (size > 0 && AParcel_unmarshal(parcel.get(), data, size) != STATUS_OK) return parcel;
  AParcel_setDataPosition(parcel.get(), 0);
  return parcel;
}

// The data bytes of `parcel` from `start` to its end.
inline std::vector<uint8_t> bytesOf(const AParcel* parcel, size_t start = 0) {
  const size_t size = static_cast<size_t>(AParcel_getDataSize(parcel));
  std::vector<uint8_t> bytes(size > start ? size - start : 0);
  if (!bytes.empty()) AParcel_marshal(parcel, bytes.data(), start, bytes.size());
  return bytes;
}

}  // namespace zeld_fuzz
