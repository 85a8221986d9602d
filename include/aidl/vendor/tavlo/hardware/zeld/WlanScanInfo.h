// Record WlanScanInfo of package vendor.tavlo.hardware.zeld: fields in wire order, read and written
// in the record envelope (int32 size, then the fields).
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/vendor/tavlo/hardware/zeld/WlanApRequestLocInfo.h>

#include <cstdint>
#include <string>

namespace aidl::vendor::tavlo::hardware::zeld {

class WlanScanInfo {
 public:
  int32_t value1 = 0;
  int32_t value2 = 0;
  WlanApRequestLocInfo wlanApRequestLocInfo;

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const WlanScanInfo& other) const;
  bool operator<(const WlanScanInfo& other) const;
  bool operator!=(const WlanScanInfo& other) const { return !(*this == other); }
  bool operator>(const WlanScanInfo& other) const { return other < *this; }
  bool operator<=(const WlanScanInfo& other) const { return !(other < *this); }
  bool operator>=(const WlanScanInfo& other) const { return !(*this < other); }
  // "WlanScanInfo{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
