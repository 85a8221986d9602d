// The envelope of a parcelable record: an int32 size in bytes (counting itself) followed by the
// fields. Writers patch the size in once the fields are written; readers read fields only while
// they start inside the envelope and then move to its end, so that a record written by an older
// or newer version of the type reads back field by field.
#pragma once

#include <android/binder_parcel.h>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace aidl::android::hardware::gnss::internal {

using FieldIo = std::function<binder_status_t()>;

// Writes the size placeholder, the fields in order, then patches the size.
[[nodiscard]] inline binder_status_t writeEnvelope(AParcel* parcel,
                                                   std::initializer_list<FieldIo> fields) {
  const int32_t start = AParcel_getDataPosition(parcel);
  if (binder_status_t status = AParcel_writeInt32(parcel, 0); status != STATUS_OK) return status;
  for (const FieldIo& writeField : fields) {
    if (binder_status_t status = writeField(); status != STATUS_OK) return status;
  }
  const int32_t end = AParcel_getDataPosition(parcel);
  if (binder_status_t status = AParcel_setDataPosition(parcel, start); status != STATUS_OK) {
    return status;
  }
  if (binder_status_t status = AParcel_writeInt32(parcel, end - start); status != STATUS_OK) {
    return status;
  }
  return AParcel_setDataPosition(parcel, end);
}

// Reads the size, the fields that start inside the envelope, then moves to the envelope's end.
// A size below 4 or one that would run past INT32_MAX: STATUS_BAD_VALUE.
[[nodiscard]] inline binder_status_t readEnvelope(const AParcel* parcel,
                                                  std::initializer_list<FieldIo> fields) {
  const int32_t start = AParcel_getDataPosition(parcel);
  int32_t size = 0;
  if (binder_status_t status = AParcel_readInt32(parcel, &size); status != STATUS_OK) {
    return status;
  }
  if (size < 4 || start > INT32_MAX - size) return STATUS_BAD_VALUE;
  for (const FieldIo& readField : fields) {
    if (AParcel_getDataPosition(parcel) - start >= size) break;
    if (binder_status_t status = readField(); status != STATUS_OK) return status;
  }
  return AParcel_setDataPosition(parcel, start + size);
}

// A record-typed field: the non-null marker, then the record's envelope. A null one cannot be
// read into a record held by value: STATUS_UNEXPECTED_NULL.
template <typename Record>
[[nodiscard]] binder_status_t readNestedRecord(const AParcel* parcel, Record* record) {
  int32_t present = 0;
  if (binder_status_t status = AParcel_readInt32(parcel, &present); status != STATUS_OK) {
    return status;
  }
  if (present == 0) return STATUS_UNEXPECTED_NULL;
  return record->readFromParcel(parcel);
}

template <typename Record>
[[nodiscard]] binder_status_t writeNestedRecord(AParcel* parcel, const Record& record) {
  if (binder_status_t status = AParcel_writeInt32(parcel, 1); status != STATUS_OK) return status;
  return record.writeToParcel(parcel);
}

}  // namespace aidl::android::hardware::gnss::internal
