// Helpers for tests that look at parcels byte by byte.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_parcel.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace parcel_test {

using Bytes = std::vector<uint8_t>;

inline ndk::ScopedAParcel newParcel() { return ndk::ScopedAParcel(AParcel_create()); }

// The parcel's bytes (it must hold no binder objects).
inline Bytes bytesOf(const AParcel* parcel) {
  Bytes bytes(static_cast<size_t>(AParcel_getDataSize(parcel)));
  EXPECT_EQ(AParcel_marshal(parcel, bytes.data(), 0, bytes.size()), STATUS_OK);
  return bytes;
}

// A parcel holding `bytes`, positioned at 0.
inline ndk::ScopedAParcel parcelOf(const Bytes& bytes) {
  ndk::ScopedAParcel parcel = newParcel();
  EXPECT_EQ(AParcel_unmarshal(parcel.get(), bytes.data(), bytes.size()), STATUS_OK);
  return parcel;
}

// Little-endian encodings, for spelling out expected layouts.
inline Bytes le32(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}
inline Bytes le64(uint64_t value) {
  Bytes low = le32(static_cast<uint32_t>(value));
  Bytes high = le32(static_cast<uint32_t>(value >> 32));
  low.insert(low.end(), high.begin(), high.end());
  return low;
}
inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
// UTF-16 units as parcel bytes, without length or terminator.
inline Bytes utf16(std::u16string_view units) {
  Bytes bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}
// A complete string item: length, units, zero unit, padding.
inline Bytes string16(std::u16string_view units) {
  Bytes item = concat({le32(static_cast<uint32_t>(units.size())), utf16(units), {0, 0}});
  while (item.size() % 4 != 0) item.push_back(0);
  return item;
}

// std::string reader/writer through the C allocator protocol; a null string reads as refusal.
inline bool stdStringAllocator(void* data, int32_t length, char** buffer) {
  auto* text = static_cast<std::string*>(data);
  if (length < 0) return false;
  text->assign(static_cast<size_t>(length), '\0');
  *buffer = text->data();
  return true;
}
inline binder_status_t readStdString(const AParcel* parcel, std::string* out) {
  binder_status_t status = AParcel_readString(parcel, out, stdStringAllocator);
  if (status == STATUS_OK && !out->empty()) out->pop_back();
  return status;
}
inline binder_status_t writeStdString(AParcel* parcel, std::string_view text) {
  return AParcel_writeString(parcel, text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace parcel_test
