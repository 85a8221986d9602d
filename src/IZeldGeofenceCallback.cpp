#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>

#include "bindings/interface.h"
#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGeofenceCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(
    ZELD_METHOD(geofenceAddResultCb, kOneway), ZELD_METHOD(geofenceRemoveResultCb, kOneway),
    ZELD_METHOD(gnssGeofencePauseCb, kOneway), ZELD_METHOD(gnssGeofenceResumeCb, kOneway),
    ZELD_METHOD(gnssGeofenceStatusCb, kOneway), ZELD_METHOD(gnssGeofenceTransitionCb, kOneway),
    ZELD_METHOD(onGetCurrentLocationCb, kOneway), ZELD_METHOD(onGetGeofenceSizeCb, kOneway),
    ZELD_METHOD(onGpsIntervalChangeCb, kOneway), ZELD_METHOD(setGeofenceChrDataCallback, kOneway));
using Proxy = bindings::Proxy<BpZeldGeofenceCallback, kMethods>;

namespace geofence_result_fields {
using Self = IZeldGeofenceCallback::GeofenceResult;
constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}  // namespace geofence_result_fields
}  // namespace

ZELD_RECORD_MEMBERS(IZeldGeofenceCallback::GeofenceResult,
                    "vendor.tavlo.hardware.zeld.IZeldGeofenceCallback.GeofenceResult",
                    geofence_result_fields::kFields)

ZELD_INTERFACE_MEMBERS(IZeldGeofenceCallback, BpZeldGeofenceCallback, BnZeldGeofenceCallback,
                       IZeldGeofenceCallbackDefault, kMethods)

::ndk::ScopedAStatus BpZeldGeofenceCallback::geofenceAddResultCb(
    const std::vector<IZeldGeofenceCallback::GeofenceResult>& in_geofenceResult) {
  return Proxy::call<&Self::geofenceAddResultCb>(*this, in_geofenceResult);
}
::ndk::ScopedAStatus BpZeldGeofenceCallback::geofenceRemoveResultCb(
    const std::vector<IZeldGeofenceCallback::GeofenceResult>& in_geofenceResult) {
  return Proxy::call<&Self::geofenceRemoveResultCb>(*this, in_geofenceResult);
}
::ndk::ScopedAStatus BpZeldGeofenceCallback::gnssGeofencePauseCb(int32_t in_int1, int32_t in_int2) {
  return Proxy::call<&Self::gnssGeofencePauseCb>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpZeldGeofenceCallback::gnssGeofenceResumeCb(int32_t in_int1,
                                                                  int32_t in_int2) {
  return Proxy::call<&Self::gnssGeofenceResumeCb>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpZeldGeofenceCallback::gnssGeofenceStatusCb(
    int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) {
  return Proxy::call<&Self::gnssGeofenceStatusCb>(*this, in_int1, in_gnssLocation2);
}
::ndk::ScopedAStatus BpZeldGeofenceCallback::gnssGeofenceTransitionCb(
    int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
    int32_t in_int3, int64_t in_long4) {
  return Proxy::call<&Self::gnssGeofenceTransitionCb>(*this, in_int1, in_gnssLocation2, in_int3,
                                                      in_long4);
}
::ndk::ScopedAStatus BpZeldGeofenceCallback::onGetCurrentLocationCb(
    int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
    int64_t in_long3, int64_t in_long4) {
  return Proxy::call<&Self::onGetCurrentLocationCb>(*this, in_int1, in_gnssLocation2, in_long3,
                                                    in_long4);
}
::ndk::ScopedAStatus BpZeldGeofenceCallback::onGetGeofenceSizeCb(
    const ZdGeofenceSize& in_zdGeofenceSize) {
  return Proxy::call<&Self::onGetGeofenceSizeCb>(*this, in_zdGeofenceSize);
}
::ndk::ScopedAStatus BpZeldGeofenceCallback::onGpsIntervalChangeCb(const GpsConfig& in_gpsConfig) {
  return Proxy::call<&Self::onGpsIntervalChangeCb>(*this, in_gpsConfig);
}
::ndk::ScopedAStatus BpZeldGeofenceCallback::setGeofenceChrDataCallback(
    int32_t in_int1, int32_t in_int2, const std::string& in_string3) {
  return Proxy::call<&Self::setGeofenceChrDataCallback>(*this, in_int1, in_int2, in_string3);
}

::ndk::ScopedAStatus IZeldGeofenceCallbackDefault::geofenceAddResultCb(
    const std::vector<IZeldGeofenceCallback::GeofenceResult>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceCallbackDefault::geofenceRemoveResultCb(
    const std::vector<IZeldGeofenceCallback::GeofenceResult>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceCallbackDefault::gnssGeofencePauseCb(int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceCallbackDefault::gnssGeofenceResumeCb(int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceCallbackDefault::gnssGeofenceStatusCb(
    int32_t, const ::aidl::android::hardware::gnss::GnssLocation&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceCallbackDefault::gnssGeofenceTransitionCb(
    int32_t, const ::aidl::android::hardware::gnss::GnssLocation&, int32_t, int64_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceCallbackDefault::onGetCurrentLocationCb(
    int32_t, const ::aidl::android::hardware::gnss::GnssLocation&, int64_t, int64_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceCallbackDefault::onGetGeofenceSizeCb(const ZdGeofenceSize&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceCallbackDefault::onGpsIntervalChangeCb(const GpsConfig&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceCallbackDefault::setGeofenceChrDataCallback(int32_t, int32_t,
                                                                              const std::string&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
