// Record WifiInfo of package vendor.tavlo.hardware.zeld: fields in wire order, read and written
// in the record envelope (int32 size, then the fields).
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <array>
#include <cstdint>
#include <string>

namespace aidl::vendor::tavlo::hardware::zeld {

class WifiInfo {
 public:
  std::array<uint8_t, 6> value1 = {};
  int8_t value2 = 0;

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const WifiInfo& other) const;
  bool operator<(const WifiInfo& other) const;
  bool operator!=(const WifiInfo& other) const { return !(*this == other); }
  bool operator>(const WifiInfo& other) const { return other < *this; }
  bool operator<=(const WifiInfo& other) const { return !(other < *this); }
  bool operator>=(const WifiInfo& other) const { return !(*this < other); }
  // "WifiInfo{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
