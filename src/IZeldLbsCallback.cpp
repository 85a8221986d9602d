#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbsCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldLbsCallback;
using bindings::kOneway;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(
    ZELD_METHOD(arStatusCallback, kTwoWay), ZELD_METHOD(gpsStateCallback, kTwoWay),
    ZELD_METHOD(onRequestNLPLocation, kOneway), ZELD_METHOD(onSendExcept2Lbs, kOneway),
    ZELD_METHOD(quickTtffCommandCallback, kTwoWay), ZELD_METHOD(setChrDataCallback, kTwoWay),
    ZELD_METHOD(wifiCommandCallback, kTwoWay), ZELD_METHOD(wlanScanCommandCallback, kTwoWay));
using Proxy = bindings::Proxy<BpZeldLbsCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IZeldLbsCallback, BpZeldLbsCallback, BnZeldLbsCallback,
                       IZeldLbsCallbackDefault, kMethods)

::ndk::ScopedAStatus BpZeldLbsCallback::arStatusCallback(int64_t in_long1, int32_t in_int2,
                                                         int32_t in_int3, int32_t in_int4) {
  return Proxy::call<&Self::arStatusCallback>(*this, in_long1, in_int2, in_int3, in_int4);
}
::ndk::ScopedAStatus BpZeldLbsCallback::gpsStateCallback(int32_t in_int) {
  return Proxy::call<&Self::gpsStateCallback>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbsCallback::onRequestNLPLocation(
    const std::vector<FlpWifiInfo>& in_flpWifiInfo1,
    const std::vector<FlpCellInfo>& in_flpCellInfo2) {
  return Proxy::call<&Self::onRequestNLPLocation>(*this, in_flpWifiInfo1, in_flpCellInfo2);
}
::ndk::ScopedAStatus BpZeldLbsCallback::onSendExcept2Lbs(int32_t in_int) {
  return Proxy::call<&Self::onSendExcept2Lbs>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbsCallback::quickTtffCommandCallback(int32_t in_int) {
  return Proxy::call<&Self::quickTtffCommandCallback>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbsCallback::setChrDataCallback(int32_t in_int1, int32_t in_int2,
                                                           const std::string& in_string3) {
  return Proxy::call<&Self::setChrDataCallback>(*this, in_int1, in_int2, in_string3);
}
::ndk::ScopedAStatus BpZeldLbsCallback::wifiCommandCallback(int32_t in_int) {
  return Proxy::call<&Self::wifiCommandCallback>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldLbsCallback::wlanScanCommandCallback(
    int32_t in_int1, const WlanScanInfo& in_wlanScanInfo2) {
  return Proxy::call<&Self::wlanScanCommandCallback>(*this, in_int1, in_wlanScanInfo2);
}

::ndk::ScopedAStatus IZeldLbsCallbackDefault::arStatusCallback(int64_t, int32_t, int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsCallbackDefault::gpsStateCallback(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsCallbackDefault::onRequestNLPLocation(
    const std::vector<FlpWifiInfo>&, const std::vector<FlpCellInfo>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsCallbackDefault::onSendExcept2Lbs(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsCallbackDefault::quickTtffCommandCallback(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsCallbackDefault::setChrDataCallback(int32_t, int32_t,
                                                                 const std::string&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsCallbackDefault::wifiCommandCallback(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldLbsCallbackDefault::wlanScanCommandCallback(int32_t,
                                                                      const WlanScanInfo&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
