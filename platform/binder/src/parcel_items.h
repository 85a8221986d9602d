// Inline helpers that the parcel class (parcel.cpp) and the NDK's C API over it (parcel_api.cpp)
// share: a guard that restores the read position of a read that fails part-way, one item read or
// written, and the string item (int32 length, UTF-16 units, a zero unit) in both directions. In a
// header so that they stay in line in the C API, the path of every string field of every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "parcel_internal.h"
#include "utf16.h"

namespace binder_host {

// Restores a parcel's position unless dismissed: reads that fail part-way leave no trace.
class PositionGuard {
 public:
  explicit PositionGuard(const AParcel* parcel) : parcel_(parcel), start_(parcel->position()) {}
  ~PositionGuard() {
    if (parcel_ != nullptr) parcel_->setPosition(start_);
  }
  [[nodiscard]] binder_status_t fail(binder_status_t status) { return status; }
  [[nodiscard]] binder_status_t succeed() {
    parcel_ = nullptr;
    return STATUS_OK;
  }
  size_t start() const { return start_; }

 private:
  const AParcel* parcel_;
  size_t start_;
};

template <typename T>
binder_status_t writeValue(AParcel* parcel, T value) {
  return parcel->writeItem(value);
}

template <typename T>
binder_status_t readValue(const AParcel* parcel, T* value) {
  return parcel->readItem(value);
}

// The string item: length, units, terminating zero unit (then padding). In line in
// AParcel_writeString, the path of every string field.
[[nodiscard, gnu::always_inline]] inline binder_status_t appendString16(AParcel* parcel,
                                                                        const char* utf8,
                                                                        size_t size) {
  size_t units;
  if (!binder_host::measureUtf8AsUtf16(utf8, size, &units)) return STATUS_BAD_VALUE;
  if (units >= static_cast<size_t>(INT32_MAX) / 2) return STATUS_BAD_VALUE;

  const size_t textBytes = (units + 1) * 2;
  uint8_t* out = parcel->writeInPlace(4 + textBytes);
  if (out == nullptr) return STATUS_NO_MEMORY;
  const int32_t length = static_cast<int32_t>(units);
  std::memcpy(out, &length, 4);
  binder_host::convertUtf8ToUtf16(utf8, size, units, out + 4);
  std::memset(out + 4 + units * 2, 0, 2);
  return STATUS_OK;
}

// A string item read from a parcel, its UTF-16 text checked and measured in UTF-8.
struct String16Item {
  bool isNull = false;
  const uint8_t* units = nullptr;  // in the parcel
  size_t unitCount = 0;
  size_t utf8Size = 0;
};

// Reads the string item at the position. Invalid UTF-16 or a missing terminator:
// STATUS_BAD_VALUE; too short: STATUS_NOT_ENOUGH_DATA. Position unchanged on failure.
[[nodiscard, gnu::always_inline]] inline binder_status_t readString16Item(const AParcel* parcel,
                                                                          String16Item* item) {
  PositionGuard guard(parcel);
  int32_t length;
  if (binder_status_t status = readValue(parcel, &length); status != STATUS_OK) {
    return guard.fail(status);
  }
  if (length == -1) {
    item->isNull = true;
    return guard.succeed();
  }
  if (length < -1) return guard.fail(STATUS_BAD_VALUE);

  const size_t units = static_cast<size_t>(length);
  const uint8_t* text = parcel->readInPlace((units + 1) * 2);
  if (text == nullptr) return guard.fail(STATUS_NOT_ENOUGH_DATA);
  uint16_t terminator;
  std::memcpy(&terminator, text + units * 2, 2);
  if (terminator != 0) return guard.fail(STATUS_BAD_VALUE);
  if (!binder_host::measureUtf16AsUtf8(text, units, &item->utf8Size)) {
    return guard.fail(STATUS_BAD_VALUE);
  }
  item->units = text;
  item->unitCount = units;
  return guard.succeed();
}

}  // namespace binder_host
