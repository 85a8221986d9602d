// Record WlanApLocationInfo of package vendor.tavlo.hardware.zeld: fields in wire order, read and
// written in the record envelope (int32 size, then the fields).
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/vendor/tavlo/hardware/zeld/LppeBitString.h>

#include <cstdint>
#include <string>

namespace aidl::vendor::tavlo::hardware::zeld {

class WlanApLocationInfo {
 public:
  bool value1 = false;
  char16_t value2 = u'\0';
  int32_t value3 = 0;
  LppeBitString lppeBitString;
  bool value5 = false;
  int8_t value6 = 0;
  bool value7 = false;
  int32_t value8 = 0;
  bool value9 = false;
  int8_t value10 = 0;

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const WlanApLocationInfo& other) const;
  bool operator<(const WlanApLocationInfo& other) const;
  bool operator!=(const WlanApLocationInfo& other) const { return !(*this == other); }
  bool operator>(const WlanApLocationInfo& other) const { return other < *this; }
  bool operator<=(const WlanApLocationInfo& other) const { return !(other < *this); }
  bool operator>=(const WlanApLocationInfo& other) const { return !(*this < other); }
  // "WlanApLocationInfo{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
