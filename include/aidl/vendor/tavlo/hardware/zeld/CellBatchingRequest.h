// Record CellBatchingRequest of package vendor.tavlo.hardware.zeld: fields in wire order, read and
// written in the record envelope (int32 size, then the fields).
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <cstdint>
#include <string>

namespace aidl::vendor::tavlo::hardware::zeld {

class CellBatchingRequest {
 public:
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
  int32_t value4 = 0;

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const CellBatchingRequest& other) const;
  bool operator<(const CellBatchingRequest& other) const;
  bool operator!=(const CellBatchingRequest& other) const { return !(*this == other); }
  bool operator>(const CellBatchingRequest& other) const { return other < *this; }
  bool operator<=(const CellBatchingRequest& other) const { return !(other < *this); }
  bool operator>=(const CellBatchingRequest& other) const { return !(*this < other); }
  // "CellBatchingRequest{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
