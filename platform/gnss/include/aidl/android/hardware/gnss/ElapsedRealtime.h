/*
 * aidl::android::hardware::gnss::ElapsedRealtime (platform package android.hardware.gnss,
 * version 3): the elapsed-realtime clock reading attached to a location.
 *
 * Parcel form (a record envelope):
 *   int32   size in bytes, counting itself and every field
 *   int32   flags (HAS_TIMESTAMP_NS | HAS_TIME_UNCERTAINTY)
 *   int64   timestampNs
 *   double  timeUncertaintyNs
 * A reader stops at the end of the envelope (fields an older writer did not send keep their
 * defaults) and skips fields a newer writer added after these.
 */
#pragma once

#include <android/binder_parcel.h>

#include <cstdint>
#include <string>

namespace aidl {
namespace android {
namespace hardware {
namespace gnss {

class ElapsedRealtime {
 public:
  static constexpr int32_t HAS_TIMESTAMP_NS = 1;
  static constexpr int32_t HAS_TIME_UNCERTAINTY = 2;

  int32_t flags = 0;
  int64_t timestampNs = 0;
  double timeUncertaintyNs = 0.0;

  static const char* descriptor;

  /* Reads the record's envelope at the parcel's position. */
  [[nodiscard]] binder_status_t readFromParcel(const AParcel* parcel);

  /* Writes the record's envelope at the parcel's position. */
  [[nodiscard]] binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const ElapsedRealtime& rhs) const;
  [[nodiscard]] bool operator!=(const ElapsedRealtime& rhs) const { return !(*this == rhs); }
  [[nodiscard]] bool operator<(const ElapsedRealtime& rhs) const;
  [[nodiscard]] bool operator>(const ElapsedRealtime& rhs) const { return rhs < *this; }
  [[nodiscard]] bool operator<=(const ElapsedRealtime& rhs) const { return !(rhs < *this); }
  [[nodiscard]] bool operator>=(const ElapsedRealtime& rhs) const { return !(*this < rhs); }

  std::string toString() const;
};

}  // namespace gnss
}  // namespace hardware
}  // namespace android
}  // namespace aidl
