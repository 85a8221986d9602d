#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGnssInterface;
using bindings::kOneway;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(
    ZELD_METHOD(onGnssLocationCb, kOneway), ZELD_METHOD(onGnssNmeaGprmcCb, kOneway),
    ZELD_METHOD(onGnssSvStatus, kOneway), ZELD_METHOD(registerZeldGnssCallback, kTwoWay));
using Proxy = bindings::Proxy<BpZeldGnssInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IZeldGnssInterface, BpZeldGnssInterface, BnZeldGnssInterface,
                       IZeldGnssInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpZeldGnssInterface::onGnssLocationCb(
    const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation) {
  return Proxy::call<&Self::onGnssLocationCb>(*this, in_gnssLocation);
}
::ndk::ScopedAStatus BpZeldGnssInterface::onGnssNmeaGprmcCb(bool in_boolean1, int64_t in_long2) {
  return Proxy::call<&Self::onGnssNmeaGprmcCb>(*this, in_boolean1, in_long2);
}
::ndk::ScopedAStatus BpZeldGnssInterface::onGnssSvStatus(int32_t in_int) {
  return Proxy::call<&Self::onGnssSvStatus>(*this, in_int);
}
::ndk::ScopedAStatus BpZeldGnssInterface::registerZeldGnssCallback(
    const std::shared_ptr<IZeldGnssCallback>& in_iZeldGnssCallback) {
  return Proxy::call<&Self::registerZeldGnssCallback>(*this, in_iZeldGnssCallback);
}

::ndk::ScopedAStatus IZeldGnssInterfaceDefault::onGnssLocationCb(
    const ::aidl::android::hardware::gnss::GnssLocation&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGnssInterfaceDefault::onGnssNmeaGprmcCb(bool, int64_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGnssInterfaceDefault::onGnssSvStatus(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IZeldGnssInterfaceDefault::registerZeldGnssCallback(
    const std::shared_ptr<IZeldGnssCallback>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
