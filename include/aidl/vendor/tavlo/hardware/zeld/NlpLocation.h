// Record NlpLocation of package vendor.tavlo.hardware.zeld: fields in wire order, read and written
// in the record envelope (int32 size, then the fields).
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <cstdint>
#include <string>

namespace aidl::vendor::tavlo::hardware::zeld {

class NlpLocation {
 public:
  int64_t value1 = 0;
  double value2 = 0.0;
  double value3 = 0.0;
  double value4 = 0.0;
  float value5 = 0.0f;
  float value6 = 0.0f;
  float value7 = 0.0f;
  int32_t value8 = 0;
  int32_t value9 = 0;
  int32_t value10 = 0;
  int32_t value11 = 0;
  int32_t value12 = 0;
  int32_t value13 = 0;
  char16_t value14 = u'\0';

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const NlpLocation& other) const;
  bool operator<(const NlpLocation& other) const;
  bool operator!=(const NlpLocation& other) const { return !(*this == other); }
  bool operator>(const NlpLocation& other) const { return other < *this; }
  bool operator<=(const NlpLocation& other) const { return !(other < *this); }
  bool operator>=(const NlpLocation& other) const { return !(*this < other); }
  // "NlpLocation{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
