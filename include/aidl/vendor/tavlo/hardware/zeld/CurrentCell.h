// Record CurrentCell of package vendor.tavlo.hardware.zeld: fields in wire order, read and written
// in the record envelope (int32 size, then the fields).
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/vendor/tavlo/hardware/zeld/SsbInfo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class CurrentCell {
 public:
  int64_t value1 = 0;
  int32_t value2 = 0;
  std::string value3;
  int32_t value4 = 0;
  int32_t value5 = 0;
  int32_t value6 = 0;
  int32_t value7 = 0;
  int64_t value8 = 0;
  int64_t value9 = 0;
  std::vector<SsbInfo> ssbInfos;

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const CurrentCell& other) const;
  bool operator<(const CurrentCell& other) const;
  bool operator!=(const CurrentCell& other) const { return !(*this == other); }
  bool operator>(const CurrentCell& other) const { return other < *this; }
  bool operator<=(const CurrentCell& other) const { return !(other < *this); }
  bool operator>=(const CurrentCell& other) const { return !(*this < other); }
  // "CurrentCell{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
