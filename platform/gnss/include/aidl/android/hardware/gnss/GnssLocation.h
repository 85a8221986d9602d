/*
 * aidl::android::hardware::gnss::GnssLocation (platform package android.hardware.gnss,
 * version 3): a location fix.
 *
 * Parcel form (a record envelope):
 *   int32   size in bytes, counting itself and every field
 *   int32   gnssLocationFlags (HAS_* bits)
 *   double  latitudeDegrees, longitudeDegrees, altitudeMeters, speedMetersPerSec,
 *           bearingDegrees, horizontalAccuracyMeters, verticalAccuracyMeters,
 *           speedAccuracyMetersPerSecond, bearingAccuracyDegrees
 *   int64   timestampMillis
 *   int32   1 (non-null marker), then elapsedRealtime in its own envelope
 * A reader stops at the end of the envelope (fields an older writer did not send keep their
 * defaults) and skips fields a newer writer added after these.
 */
#pragma once

#include <aidl/android/hardware/gnss/ElapsedRealtime.h>
#include <android/binder_parcel.h>

#include <cstdint>
#include <string>

namespace aidl {
namespace android {
namespace hardware {
namespace gnss {

class GnssLocation {
 public:
  static constexpr int32_t HAS_LAT_LONG = 0x0001;
  static constexpr int32_t HAS_ALTITUDE = 0x0002;
  static constexpr int32_t HAS_SPEED = 0x0004;
  static constexpr int32_t HAS_BEARING = 0x0008;
  static constexpr int32_t HAS_HORIZONTAL_ACCURACY = 0x0010;
  static constexpr int32_t HAS_VERTICAL_ACCURACY = 0x0020;
  static constexpr int32_t HAS_SPEED_ACCURACY = 0x0040;
  static constexpr int32_t HAS_BEARING_ACCURACY = 0x0080;

  int32_t gnssLocationFlags = 0;
  double latitudeDegrees = 0.0;
  double longitudeDegrees = 0.0;
  double altitudeMeters = 0.0;
  double speedMetersPerSec = 0.0;
  double bearingDegrees = 0.0;
  double horizontalAccuracyMeters = 0.0;
  double verticalAccuracyMeters = 0.0;
  double speedAccuracyMetersPerSecond = 0.0;
  double bearingAccuracyDegrees = 0.0;
  int64_t timestampMillis = 0;
  ElapsedRealtime elapsedRealtime;

  static const char* descriptor;

  /* Reads the record's envelope at the parcel's position. */
  [[nodiscard]] binder_status_t readFromParcel(const AParcel* parcel);

  /* Writes the record's envelope at the parcel's position. */
  [[nodiscard]] binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const GnssLocation& rhs) const;
  [[nodiscard]] bool operator!=(const GnssLocation& rhs) const { return !(*this == rhs); }
  [[nodiscard]] bool operator<(const GnssLocation& rhs) const;
  [[nodiscard]] bool operator>(const GnssLocation& rhs) const { return rhs < *this; }
  [[nodiscard]] bool operator<=(const GnssLocation& rhs) const { return !(rhs < *this); }
  [[nodiscard]] bool operator>=(const GnssLocation& rhs) const { return !(*this < rhs); }

  std::string toString() const;
};

}  // namespace gnss
}  // namespace hardware
}  // namespace android
}  // namespace aidl
