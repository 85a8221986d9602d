// Record ZdWififenceSize of package vendor.tavlo.hardware.zeld: fields in wire order, read and
// written in the record envelope (int32 size, then the fields).
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <cstdint>
#include <string>

namespace aidl::vendor::tavlo::hardware::zeld {

class ZdWififenceSize {
 public:
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const ZdWififenceSize& other) const;
  bool operator<(const ZdWififenceSize& other) const;
  bool operator!=(const ZdWififenceSize& other) const { return !(*this == other); }
  bool operator>(const ZdWififenceSize& other) const { return other < *this; }
  bool operator<=(const ZdWififenceSize& other) const { return !(other < *this); }
  bool operator>=(const ZdWififenceSize& other) const { return !(*this < other); }
  // "ZdWififenceSize{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
