#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>

#include "bindings/interface.h"
#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGeofenceCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(geofenceAddResultCb, kOneway),
                                          ZELD_METHOD(geofenceRemoveResultCb, kOneway));
using Proxy = bindings::Proxy<BpGeofenceCallback, kMethods>;

namespace geofence_result_fields {
using Self = IGeofenceCallback::GeofenceResult;
constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}  // namespace geofence_result_fields
}  // namespace

ZELD_RECORD_MEMBERS(IGeofenceCallback::GeofenceResult,
                    "vendor.tavlo.hardware.zeld.IGeofenceCallback.GeofenceResult",
                    geofence_result_fields::kFields)

ZELD_INTERFACE_MEMBERS(IGeofenceCallback, BpGeofenceCallback, BnGeofenceCallback,
                       IGeofenceCallbackDefault, kMethods)

::ndk::ScopedAStatus BpGeofenceCallback::geofenceAddResultCb(
    const std::vector<IGeofenceCallback::GeofenceResult>& in_geofenceResult) {
  return Proxy::call<&Self::geofenceAddResultCb>(*this, in_geofenceResult);
}
::ndk::ScopedAStatus BpGeofenceCallback::geofenceRemoveResultCb(
    const std::vector<IGeofenceCallback::GeofenceResult>& in_geofenceResult) {
  return Proxy::call<&Self::geofenceRemoveResultCb>(*this, in_geofenceResult);
}

::ndk::ScopedAStatus IGeofenceCallbackDefault::geofenceAddResultCb(
    const std::vector<IGeofenceCallback::GeofenceResult>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGeofenceCallbackDefault::geofenceRemoveResultCb(
    const std::vector<IGeofenceCallback::GeofenceResult>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
