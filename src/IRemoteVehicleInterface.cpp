#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>

#include "bindings/interface.h"
#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IRemoteVehicleInterface;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(
    ZELD_METHOD(registerRemoteVehicleCallback, kTwoWay), ZELD_METHOD(sendMsgToPhone, kTwoWay),
    ZELD_METHOD(sendRemoteGnssLocation, kTwoWay), ZELD_METHOD(sendRemoteSensorData, kTwoWay),
    ZELD_METHOD(sendRemoteVehicleData, kTwoWay));
using Proxy = bindings::Proxy<BpRemoteVehicleInterface, kMethods>;

namespace gnss_location {
using Self = IRemoteVehicleInterface::RemoteGnssLocation;
constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(value7), ZELD_FIELD(value8),
                    ZELD_FIELD(value9), ZELD_FIELD(value10), ZELD_FIELD(value11),
                    ZELD_FIELD(value12), ZELD_FIELD(value13), ZELD_FIELD(value14),
                    ZELD_FIELD(value15), ZELD_FIELD(value16), ZELD_FIELD(value17));
}  // namespace gnss_location

namespace sensor_data {
using Self = IRemoteVehicleInterface::RemoteSensorData;
constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3),
                                         ZELD_FIELD(value4), ZELD_FIELD(value5));
}  // namespace sensor_data

namespace vehicle_data {
using Self = IRemoteVehicleInterface::RemoteVehicleData;
constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(value7), ZELD_FIELD(value8),
                    ZELD_FIELD(value9), ZELD_FIELD(value10));
}  // namespace vehicle_data
}  // namespace

ZELD_RECORD_MEMBERS(IRemoteVehicleInterface::RemoteGnssLocation,
                    "vendor.tavlo.hardware.zeld.IRemoteVehicleInterface.RemoteGnssLocation",
                    gnss_location::kFields)
ZELD_RECORD_MEMBERS(IRemoteVehicleInterface::RemoteSensorData,
                    "vendor.tavlo.hardware.zeld.IRemoteVehicleInterface.RemoteSensorData",
                    sensor_data::kFields)
ZELD_RECORD_MEMBERS(IRemoteVehicleInterface::RemoteVehicleData,
                    "vendor.tavlo.hardware.zeld.IRemoteVehicleInterface.RemoteVehicleData",
                    vehicle_data::kFields)

ZELD_INTERFACE_MEMBERS(IRemoteVehicleInterface, BpRemoteVehicleInterface, BnRemoteVehicleInterface,
                       IRemoteVehicleInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpRemoteVehicleInterface::registerRemoteVehicleCallback(
    const std::shared_ptr<IRemoteVehicleCallback>& in_iRemoteVehicleCallback) {
  return Proxy::call<&Self::registerRemoteVehicleCallback>(*this, in_iRemoteVehicleCallback);
}
::ndk::ScopedAStatus BpRemoteVehicleInterface::sendMsgToPhone(const std::string& in_string) {
  return Proxy::call<&Self::sendMsgToPhone>(*this, in_string);
}
::ndk::ScopedAStatus BpRemoteVehicleInterface::sendRemoteGnssLocation(
    const RemoteGnssLocation& in_remoteGnssLocation) {
  return Proxy::call<&Self::sendRemoteGnssLocation>(*this, in_remoteGnssLocation);
}
::ndk::ScopedAStatus BpRemoteVehicleInterface::sendRemoteSensorData(
    int32_t in_int1, int32_t in_int2, const std::vector<RemoteSensorData>& in_remoteSensorData3) {
  return Proxy::call<&Self::sendRemoteSensorData>(*this, in_int1, in_int2, in_remoteSensorData3);
}
::ndk::ScopedAStatus BpRemoteVehicleInterface::sendRemoteVehicleData(
    const std::vector<RemoteVehicleData>& in_remoteVehicleData) {
  return Proxy::call<&Self::sendRemoteVehicleData>(*this, in_remoteVehicleData);
}

::ndk::ScopedAStatus IRemoteVehicleInterfaceDefault::registerRemoteVehicleCallback(
    const std::shared_ptr<IRemoteVehicleCallback>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IRemoteVehicleInterfaceDefault::sendMsgToPhone(const std::string&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IRemoteVehicleInterfaceDefault::sendRemoteGnssLocation(
    const RemoteGnssLocation&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IRemoteVehicleInterfaceDefault::sendRemoteSensorData(
    int32_t, int32_t, const std::vector<RemoteSensorData>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IRemoteVehicleInterfaceDefault::sendRemoteVehicleData(
    const std::vector<RemoteVehicleData>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
