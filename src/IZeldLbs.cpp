#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbsCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

template <>
struct bindings::EnumName<CorvaneStatus> {
  static constexpr const char* value = "CorvaneStatus";
};

namespace {
using Self = IZeldLbs;
using bindings::kOneway;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(
    ZELD_METHOD(cleanUpCorvane, kOneway), ZELD_METHOD(getCellBatchingInterface, kTwoWay),
    ZELD_METHOD(getCellFenceInterface, kTwoWay), ZELD_METHOD(getDiagnosticInterface, kTwoWay),
    ZELD_METHOD(getExtensionEEData, kTwoWay), ZELD_METHOD(getFlpLocationBatchingInterface, kTwoWay),
    ZELD_METHOD(getZeldGeofenceInterface, kTwoWay), ZELD_METHOD(getZeldGnssInterface, kTwoWay),
    ZELD_METHOD(getGeofenceInterface, kTwoWay), ZELD_METHOD(getGnssBatchingInterface, kTwoWay),
    ZELD_METHOD(getInterferenceWeakInterface, kTwoWay), ZELD_METHOD(getMMInterface, kTwoWay),
    ZELD_METHOD(getOfflineDbInterface, kTwoWay), ZELD_METHOD(getPDRInterface, kTwoWay),
    ZELD_METHOD(getRemoteVehicleInterface, kTwoWay), ZELD_METHOD(getSDMInterface, kTwoWay),
    ZELD_METHOD(getWififenceInterface, kTwoWay), ZELD_METHOD(injectLocation, kOneway),
    ZELD_METHOD(registerLbsServiceCallback, kTwoWay), ZELD_METHOD(sendBatteryState, kTwoWay),
    ZELD_METHOD(sendCityCode, kOneway), ZELD_METHOD(sendHDGnssMode, kOneway),
    ZELD_METHOD(sendHereWifiLocation, kTwoWay), ZELD_METHOD(sendVetraDynamicConfig, kTwoWay),
    ZELD_METHOD(sendVetraExtraInfo, kTwoWay), ZELD_METHOD(sendKtNLPLocation, kOneway),
    ZELD_METHOD(sendKtNLPStatus, kOneway), ZELD_METHOD(sendLocationSourceStatus, kOneway),
    ZELD_METHOD(sendMapMatchingResult, kTwoWay), ZELD_METHOD(sendMapNavigatingState, kTwoWay),
    ZELD_METHOD(sendMccCode, kOneway), ZELD_METHOD(sendNetworkRoamingState, kTwoWay),
    ZELD_METHOD(sendQuickTtffLocation, kTwoWay), ZELD_METHOD(sendScreenState, kTwoWay),
    ZELD_METHOD(sendWlanApLocationInfo, kTwoWay), ZELD_METHOD(getSupportAblity, kTwoWay));
using Proxy = bindings::Proxy<BpZeldLbs, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IZeldLbs, BpZeldLbs, BnZeldLbs, IZeldLbsDefault, kMethods)

::ndk::ScopedAStatus BpZeldLbs::cleanUpCorvane(CorvaneStatus in_corvaneStatus) {
  return Proxy::call<&Self::cleanUpCorvane>(*this, in_corvaneStatus);
}
::ndk::ScopedAStatus BpZeldLbs::getCellBatchingInterface(
    std::shared_ptr<ICellBatchingInterface>* _aidl_return) {
  return Proxy::call<&Self::getCellBatchingInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getCellFenceInterface(
    std::shared_ptr<ICellFenceInterface>* _aidl_return) {
  return Proxy::call<&Self::getCellFenceInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getDiagnosticInterface(
    std::shared_ptr<IDiagnosticInterface>* _aidl_return) {
  return Proxy::call<&Self::getDiagnosticInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getExtensionEEData(std::shared_ptr<IGnssEEData>* _aidl_return) {
  return Proxy::call<&Self::getExtensionEEData>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getFlpLocationBatchingInterface(
    std::shared_ptr<IFlpLocationBatchingInterface>* _aidl_return) {
  return Proxy::call<&Self::getFlpLocationBatchingInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getZeldGeofenceInterface(
    std::shared_ptr<IZeldGeofenceInterface>* _aidl_return) {
  return Proxy::call<&Self::getZeldGeofenceInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getZeldGnssInterface(
    std::shared_ptr<IZeldGnssInterface>* _aidl_return) {
  return Proxy::call<&Self::getZeldGnssInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getGeofenceInterface(
    std::shared_ptr<IGeofenceInterface>* _aidl_return) {
  return Proxy::call<&Self::getGeofenceInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getGnssBatchingInterface(
    std::shared_ptr<IGnssBatchingInterface>* _aidl_return) {
  return Proxy::call<&Self::getGnssBatchingInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getInterferenceWeakInterface(
    std::shared_ptr<IInterferenceWeakInterface>* _aidl_return) {
  return Proxy::call<&Self::getInterferenceWeakInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getMMInterface(std::shared_ptr<IMMInterface>* _aidl_return) {
  return Proxy::call<&Self::getMMInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getOfflineDbInterface(
    std::shared_ptr<IOfflineDbInterface>* _aidl_return) {
  return Proxy::call<&Self::getOfflineDbInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getPDRInterface(std::shared_ptr<IPDRInterface>* _aidl_return) {
  return Proxy::call<&Self::getPDRInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getRemoteVehicleInterface(
    std::shared_ptr<IRemoteVehicleInterface>* _aidl_return) {
  return Proxy::call<&Self::getRemoteVehicleInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getSDMInterface(std::shared_ptr<ISDMInterface>* _aidl_return) {
  return Proxy::call<&Self::getSDMInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::getWififenceInterface(
    std::shared_ptr<IWififenceInterface>* _aidl_return) {
  return Proxy::call<&Self::getWififenceInterface>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::injectLocation(
    int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) {
  return Proxy::call<&Self::injectLocation>(*this, in_int1, in_gnssLocation2);
}
::ndk::ScopedAStatus BpZeldLbs::registerLbsServiceCallback(
    const std::shared_ptr<IZeldLbsCallback>& in_iZeldLbsCallback) {
  return Proxy::call<&Self::registerLbsServiceCallback>(*this, in_iZeldLbsCallback);
}
::ndk::ScopedAStatus BpZeldLbs::sendBatteryState(int32_t in_int) {
  return Proxy::call<&Self::sendBatteryState>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbs::sendCityCode(int32_t in_int) {
  return Proxy::call<&Self::sendCityCode>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbs::sendHDGnssMode(int32_t in_int) {
  return Proxy::call<&Self::sendHDGnssMode>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbs::sendHereWifiLocation(const NlpLocation& in_nlpLocation) {
  return Proxy::call<&Self::sendHereWifiLocation>(*this, in_nlpLocation);
}
::ndk::ScopedAStatus BpZeldLbs::sendVetraDynamicConfig(int32_t in_int1, int32_t in_int2,
                                                       int32_t in_int3, int32_t in_int4) {
  return Proxy::call<&Self::sendVetraDynamicConfig>(*this, in_int1, in_int2, in_int3, in_int4);
}
::ndk::ScopedAStatus BpZeldLbs::sendVetraExtraInfo(int32_t in_int1,
                                                   const std::vector<int32_t>& in_int2) {
  return Proxy::call<&Self::sendVetraExtraInfo>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpZeldLbs::sendKtNLPLocation(
    const std::vector<::aidl::android::hardware::gnss::GnssLocation>& in_gnssLocation) {
  return Proxy::call<&Self::sendKtNLPLocation>(*this, in_gnssLocation);
}
::ndk::ScopedAStatus BpZeldLbs::sendKtNLPStatus(const std::vector<int32_t>& in_int) {
  return Proxy::call<&Self::sendKtNLPStatus>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbs::sendLocationSourceStatus(int32_t in_int1, int32_t in_int2) {
  return Proxy::call<&Self::sendLocationSourceStatus>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpZeldLbs::sendMapMatchingResult(int64_t in_long1, double in_double2,
                                                      double in_double3, double in_double4,
                                                      int32_t in_int5, bool* _aidl_return) {
  return Proxy::call<&Self::sendMapMatchingResult>(*this, in_long1, in_double2, in_double3,
                                                   in_double4, in_int5, _aidl_return);
}
::ndk::ScopedAStatus BpZeldLbs::sendMapNavigatingState(int32_t in_int) {
  return Proxy::call<&Self::sendMapNavigatingState>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbs::sendMccCode(int32_t in_int) {
  return Proxy::call<&Self::sendMccCode>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbs::sendNetworkRoamingState(int32_t in_int) {
  return Proxy::call<&Self::sendNetworkRoamingState>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbs::sendQuickTtffLocation(int32_t in_int1,
                                                      const NlpLocation& in_nlpLocation2) {
  return Proxy::call<&Self::sendQuickTtffLocation>(*this, in_int1, in_nlpLocation2);
}
::ndk::ScopedAStatus BpZeldLbs::sendScreenState(int32_t in_int) {
  return Proxy::call<&Self::sendScreenState>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbs::sendWlanApLocationInfo(
    const std::vector<WlanApLocationInfo>& in_wlanApLocationInfo) {
  return Proxy::call<&Self::sendWlanApLocationInfo>(*this, in_wlanApLocationInfo);
}
::ndk::ScopedAStatus BpZeldLbs::getSupportAblity(int32_t* _aidl_return) {
  return Proxy::call<&Self::getSupportAblity>(*this, _aidl_return);
}

::ndk::ScopedAStatus IZeldLbsDefault::cleanUpCorvane(CorvaneStatus) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getCellBatchingInterface(
    std::shared_ptr<ICellBatchingInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getCellFenceInterface(std::shared_ptr<ICellFenceInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getDiagnosticInterface(
    std::shared_ptr<IDiagnosticInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getExtensionEEData(std::shared_ptr<IGnssEEData>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getFlpLocationBatchingInterface(
    std::shared_ptr<IFlpLocationBatchingInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getZeldGeofenceInterface(
    std::shared_ptr<IZeldGeofenceInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getZeldGnssInterface(std::shared_ptr<IZeldGnssInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getGeofenceInterface(std::shared_ptr<IGeofenceInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getGnssBatchingInterface(
    std::shared_ptr<IGnssBatchingInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getInterferenceWeakInterface(
    std::shared_ptr<IInterferenceWeakInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getMMInterface(std::shared_ptr<IMMInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getOfflineDbInterface(std::shared_ptr<IOfflineDbInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getPDRInterface(std::shared_ptr<IPDRInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getRemoteVehicleInterface(
    std::shared_ptr<IRemoteVehicleInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getSDMInterface(std::shared_ptr<ISDMInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getWififenceInterface(std::shared_ptr<IWififenceInterface>*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::injectLocation(
    int32_t, const ::aidl::android::hardware::gnss::GnssLocation&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::registerLbsServiceCallback(
    const std::shared_ptr<IZeldLbsCallback>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendBatteryState(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendCityCode(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendHDGnssMode(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendHereWifiLocation(const NlpLocation&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendVetraDynamicConfig(int32_t, int32_t, int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendVetraExtraInfo(int32_t, const std::vector<int32_t>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendKtNLPLocation(
    const std::vector<::aidl::android::hardware::gnss::GnssLocation>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendKtNLPStatus(const std::vector<int32_t>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendLocationSourceStatus(int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendMapMatchingResult(int64_t, double, double, double,
                                                            int32_t, bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendMapNavigatingState(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendMccCode(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendNetworkRoamingState(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendQuickTtffLocation(int32_t, const NlpLocation&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendScreenState(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::sendWlanApLocationInfo(
    const std::vector<WlanApLocationInfo>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsDefault::getSupportAblity(int32_t*) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
