#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>

#include "bindings/interface.h"
#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGeofenceInterface;
using bindings::kOneway;
using bindings::kTwoWay;

constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(addGeofences, kOneway), ZELD_METHOD(addPolygonGeofences, kOneway),
                    ZELD_METHOD(getGeofenceStatus, kTwoWay), ZELD_METHOD(removeGeofences, kOneway),
                    ZELD_METHOD(setGeofenceCallback, kTwoWay));
using Proxy = bindings::Proxy<BpGeofenceInterface, kMethods>;

namespace point_fields {
using Self = IGeofenceInterface::Point;
constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}  // namespace point_fields

namespace geofence_request_fields {
using Self = IGeofenceInterface::GeofenceRequest;
constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(point), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(value7), ZELD_FIELD(value8),
                    ZELD_FIELD(value9));
}  // namespace geofence_request_fields

namespace geofence_polygon_request_fields {
using Self = IGeofenceInterface::GeofencePolygonRequest;
constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(points), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(value7), ZELD_FIELD(value8));
}  // namespace geofence_polygon_request_fields
}  // namespace

ZELD_RECORD_MEMBERS(IGeofenceInterface::Point,
                    "vendor.tavlo.hardware.zeld.IGeofenceInterface.Point", point_fields::kFields)
ZELD_RECORD_MEMBERS(IGeofenceInterface::GeofenceRequest,
                    "vendor.tavlo.hardware.zeld.IGeofenceInterface.GeofenceRequest",
                    geofence_request_fields::kFields)
ZELD_RECORD_MEMBERS(IGeofenceInterface::GeofencePolygonRequest,
                    "vendor.tavlo.hardware.zeld.IGeofenceInterface.GeofencePolygonRequest",
                    geofence_polygon_request_fields::kFields)

ZELD_INTERFACE_MEMBERS(IGeofenceInterface, BpGeofenceInterface, BnGeofenceInterface,
                       IGeofenceInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpGeofenceInterface::addGeofences(
    const std::vector<IGeofenceInterface::GeofenceRequest>& in_geofenceRequest) {
  return Proxy::call<&Self::addGeofences>(*this, in_geofenceRequest);
}
::ndk::ScopedAStatus BpGeofenceInterface::addPolygonGeofences(
    const std::vector<IGeofenceInterface::GeofencePolygonRequest>& in_geofencePolygonRequest) {
  return Proxy::call<&Self::addPolygonGeofences>(*this, in_geofencePolygonRequest);
}
::ndk::ScopedAStatus BpGeofenceInterface::getGeofenceStatus(int32_t in_int, int32_t* _aidl_return) {
  return Proxy::call<&Self::getGeofenceStatus>(*this, in_int, _aidl_return);
}
::ndk::ScopedAStatus BpGeofenceInterface::removeGeofences(const std::vector<int32_t>& in_int) {
  return Proxy::call<&Self::removeGeofences>(*this, in_int);
}
::ndk::ScopedAStatus BpGeofenceInterface::setGeofenceCallback(
    const std::shared_ptr<IGeofenceCallback>& in_iGeofenceCallback) {
  return Proxy::call<&Self::setGeofenceCallback>(*this, in_iGeofenceCallback);
}

::ndk::ScopedAStatus IGeofenceInterfaceDefault::addGeofences(
    const std::vector<IGeofenceInterface::GeofenceRequest>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGeofenceInterfaceDefault::addPolygonGeofences(
    const std::vector<IGeofenceInterface::GeofencePolygonRequest>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGeofenceInterfaceDefault::getGeofenceStatus(int32_t, int32_t*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGeofenceInterfaceDefault::removeGeofences(const std::vector<int32_t>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGeofenceInterfaceDefault::setGeofenceCallback(
    const std::shared_ptr<IGeofenceCallback>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
