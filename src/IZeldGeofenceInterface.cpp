#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>

#include "bindings/interface.h"
#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGeofenceInterface;
using bindings::kOneway;
using bindings::kTwoWay;

constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(addGeofences, kTwoWay), ZELD_METHOD(addPolygonGeofences, kTwoWay),
                    ZELD_METHOD(getCurrentLocation, kOneway), ZELD_METHOD(getGeofenceSize, kOneway),
                    ZELD_METHOD(getGeofenceStatus, kTwoWay), ZELD_METHOD(pauseGeofence, kTwoWay),
                    ZELD_METHOD(removeGeofences, kTwoWay), ZELD_METHOD(resumeGeofence, kTwoWay),
                    ZELD_METHOD(setGeofenceCallback, kTwoWay));
using Proxy = bindings::Proxy<BpZeldGeofenceInterface, kMethods>;

namespace point_fields {
using Self = IZeldGeofenceInterface::Point;
constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}  // namespace point_fields

namespace geofence_request_fields {
using Self = IZeldGeofenceInterface::GeofenceRequest;
constexpr auto kFields = std::make_tuple(
    ZELD_FIELD(value1), ZELD_FIELD(point), ZELD_FIELD(value3), ZELD_FIELD(value4),
    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(value7), ZELD_FIELD(value8),
    ZELD_FIELD(value9), ZELD_FIELD(value10), ZELD_FIELD(value11), ZELD_FIELD(value12));
}  // namespace geofence_request_fields

namespace geofence_polygon_request_fields {
using Self = IZeldGeofenceInterface::GeofencePolygonRequest;
constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(points), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(value7), ZELD_FIELD(value8),
                    ZELD_FIELD(value9), ZELD_FIELD(value10), ZELD_FIELD(value11));
}  // namespace geofence_polygon_request_fields
}  // namespace

ZELD_RECORD_MEMBERS(IZeldGeofenceInterface::Point,
                    "vendor.tavlo.hardware.zeld.IZeldGeofenceInterface.Point",
                    point_fields::kFields)
ZELD_RECORD_MEMBERS(IZeldGeofenceInterface::GeofenceRequest,
                    "vendor.tavlo.hardware.zeld.IZeldGeofenceInterface.GeofenceRequest",
                    geofence_request_fields::kFields)
ZELD_RECORD_MEMBERS(IZeldGeofenceInterface::GeofencePolygonRequest,
                    "vendor.tavlo.hardware.zeld.IZeldGeofenceInterface.GeofencePolygonRequest",
                    geofence_polygon_request_fields::kFields)

ZELD_INTERFACE_MEMBERS(IZeldGeofenceInterface, BpZeldGeofenceInterface, BnZeldGeofenceInterface,
                       IZeldGeofenceInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpZeldGeofenceInterface::addGeofences(
    const std::vector<IZeldGeofenceInterface::GeofenceRequest>& in_geofenceRequest) {
  return Proxy::call<&Self::addGeofences>(*this, in_geofenceRequest);
}
::ndk::ScopedAStatus BpZeldGeofenceInterface::addPolygonGeofences(
    const std::vector<IZeldGeofenceInterface::GeofencePolygonRequest>& in_geofencePolygonRequest) {
  return Proxy::call<&Self::addPolygonGeofences>(*this, in_geofencePolygonRequest);
}
::ndk::ScopedAStatus BpZeldGeofenceInterface::getCurrentLocation() {
  return Proxy::call<&Self::getCurrentLocation>(*this);
}
::ndk::ScopedAStatus BpZeldGeofenceInterface::getGeofenceSize() {
  return Proxy::call<&Self::getGeofenceSize>(*this);
}
::ndk::ScopedAStatus BpZeldGeofenceInterface::getGeofenceStatus(int32_t in_int,
                                                                int32_t* _aidl_return) {
  return Proxy::call<&Self::getGeofenceStatus>(*this, in_int, _aidl_return);
}
::ndk::ScopedAStatus BpZeldGeofenceInterface::pauseGeofence(int32_t in_int) {
  return Proxy::call<&Self::pauseGeofence>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldGeofenceInterface::removeGeofences(const std::vector<int32_t>& in_int) {
  return Proxy::call<&Self::removeGeofences>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldGeofenceInterface::resumeGeofence(int32_t in_int1, int32_t in_int2) {
  return Proxy::call<&Self::resumeGeofence>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpZeldGeofenceInterface::setGeofenceCallback(
    const std::shared_ptr<IZeldGeofenceCallback>& in_iZeldGeofenceCallback) {
  return Proxy::call<&Self::setGeofenceCallback>(*this, in_iZeldGeofenceCallback);
}

::ndk::ScopedAStatus IZeldGeofenceInterfaceDefault::addGeofences(
    const std::vector<IZeldGeofenceInterface::GeofenceRequest>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceInterfaceDefault::addPolygonGeofences(
    const std::vector<IZeldGeofenceInterface::GeofencePolygonRequest>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceInterfaceDefault::getCurrentLocation() {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceInterfaceDefault::getGeofenceSize() {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceInterfaceDefault::getGeofenceStatus(int32_t, int32_t*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceInterfaceDefault::pauseGeofence(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceInterfaceDefault::removeGeofences(const std::vector<int32_t>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceInterfaceDefault::resumeGeofence(int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGeofenceInterfaceDefault::setGeofenceCallback(
    const std::shared_ptr<IZeldGeofenceCallback>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
