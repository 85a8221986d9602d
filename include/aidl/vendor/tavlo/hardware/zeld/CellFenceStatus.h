// Record CellFenceStatus of package vendor.tavlo.hardware.zeld: fields in wire order, read and
// written in the record envelope (int32 size, then the fields).
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <cstdint>
#include <string>

namespace aidl::vendor::tavlo::hardware::zeld {

class CellFenceStatus {
 public:
  int32_t value1 = 0;
  char16_t value2 = u'\0';
  char16_t value3 = u'\0';

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const CellFenceStatus& other) const;
  bool operator<(const CellFenceStatus& other) const;
  bool operator!=(const CellFenceStatus& other) const { return !(*this == other); }
  bool operator>(const CellFenceStatus& other) const { return other < *this; }
  bool operator<=(const CellFenceStatus& other) const { return !(other < *this); }
  bool operator>=(const CellFenceStatus& other) const { return !(*this < other); }
  // "CellFenceStatus{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
