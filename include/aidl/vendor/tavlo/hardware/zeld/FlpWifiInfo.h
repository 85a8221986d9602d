// Record FlpWifiInfo of package vendor.tavlo.hardware.zeld: fields in wire order, read and written
// in the record envelope (int32 size, then the fields).
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/vendor/tavlo/hardware/zeld/WifiInfo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class FlpWifiInfo {
 public:
  std::vector<WifiInfo> wifiInfos;
  int64_t value2 = 0;

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const FlpWifiInfo& other) const;
  bool operator<(const FlpWifiInfo& other) const;
  bool operator!=(const FlpWifiInfo& other) const { return !(*this == other); }
  bool operator>(const FlpWifiInfo& other) const { return other < *this; }
  bool operator<=(const FlpWifiInfo& other) const { return !(other < *this); }
  bool operator>=(const FlpWifiInfo& other) const { return !(*this < other); }
  // "FlpWifiInfo{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
