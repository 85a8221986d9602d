// The catalog's description of the platform's GnssLocation and ElapsedRealtime, from their public
// fields. Their wire form stays the platform's own readFromParcel/writeToParcel; the field lists
// only name the members for tools.
#include "bindings/record.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {
namespace {

using ::aidl::android::hardware::gnss::ElapsedRealtime;
using ::aidl::android::hardware::gnss::GnssLocation;

constexpr auto kElapsedRealtimeFields = std::make_tuple(
    field("flags", &ElapsedRealtime::flags), field("timestampNs", &ElapsedRealtime::timestampNs),
    field("timeUncertaintyNs", &ElapsedRealtime::timeUncertaintyNs));

constexpr auto kGnssLocationFields = std::make_tuple(
    field("gnssLocationFlags", &GnssLocation::gnssLocationFlags),
    field("latitudeDegrees", &GnssLocation::latitudeDegrees),
    field("longitudeDegrees", &GnssLocation::longitudeDegrees),
    field("altitudeMeters", &GnssLocation::altitudeMeters),
    field("speedMetersPerSec", &GnssLocation::speedMetersPerSec),
    field("bearingDegrees", &GnssLocation::bearingDegrees),
    field("horizontalAccuracyMeters", &GnssLocation::horizontalAccuracyMeters),
    field("verticalAccuracyMeters", &GnssLocation::verticalAccuracyMeters),
    field("speedAccuracyMetersPerSecond", &GnssLocation::speedAccuracyMetersPerSecond),
    field("bearingAccuracyDegrees", &GnssLocation::bearingAccuracyDegrees),
    field("timestampMillis", &GnssLocation::timestampMillis),
    field("elapsedRealtime", &GnssLocation::elapsedRealtime));

}  // namespace
}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings

ZELD_RECORD_DESCRIPTION(::aidl::android::hardware::gnss::ElapsedRealtime,
                        ::aidl::vendor::tavlo::hardware::zeld::bindings::kElapsedRealtimeFields,
                        true)
ZELD_RECORD_DESCRIPTION(::aidl::android::hardware::gnss::GnssLocation,
                        ::aidl::vendor::tavlo::hardware::zeld::bindings::kGnssLocationFields, true)
