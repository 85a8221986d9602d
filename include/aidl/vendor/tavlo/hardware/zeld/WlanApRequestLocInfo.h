// Record WlanApRequestLocInfo of package vendor.tavlo.hardware.zeld: fields in wire order, read and
// written in the record envelope (int32 size, then the fields).
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/vendor/tavlo/hardware/zeld/LppeBitString.h>

#include <cstdint>
#include <string>

namespace aidl::vendor::tavlo::hardware::zeld {

class WlanApRequestLocInfo {
 public:
  LppeBitString lppeBitString1;
  bool value2 = false;
  LppeBitString lppeBitString3;

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const WlanApRequestLocInfo& other) const;
  bool operator<(const WlanApRequestLocInfo& other) const;
  bool operator!=(const WlanApRequestLocInfo& other) const { return !(*this == other); }
  bool operator>(const WlanApRequestLocInfo& other) const { return other < *this; }
  bool operator<=(const WlanApRequestLocInfo& other) const { return !(other < *this); }
  bool operator>=(const WlanApRequestLocInfo& other) const { return !(*this < other); }
  // "WlanApRequestLocInfo{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
