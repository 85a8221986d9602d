#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>

#include "bindings/interface.h"
#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGnssBatchingInterface;
using bindings::kOneway;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(
    ZELD_METHOD(getBatchedLocation, kTwoWay), ZELD_METHOD(injectLocation, kTwoWay),
    ZELD_METHOD(sendGnssStatus, kOneway), ZELD_METHOD(startBatching, kTwoWay),
    ZELD_METHOD(stopBatching, kTwoWay), ZELD_METHOD(updateBatchingOptions, kTwoWay));
using Proxy = bindings::Proxy<BpGnssBatchingInterface, kMethods>;

namespace flp_batch_opts_fields {
using Self = IGnssBatchingInterface::FlpBatchOpts;
constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6));
}  // namespace flp_batch_opts_fields
}  // namespace

ZELD_RECORD_MEMBERS(IGnssBatchingInterface::FlpBatchOpts,
                    "vendor.tavlo.hardware.zeld.IGnssBatchingInterface.FlpBatchOpts",
                    flp_batch_opts_fields::kFields)

ZELD_INTERFACE_MEMBERS(IGnssBatchingInterface, BpGnssBatchingInterface, BnGnssBatchingInterface,
                       IGnssBatchingInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpGnssBatchingInterface::getBatchedLocation(int32_t in_int) {
  return Proxy::call<&Self::getBatchedLocation>(*this, in_int);
}
::ndk::ScopedAStatus BpGnssBatchingInterface::injectLocation(
    const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation, bool* _aidl_return) {
  return Proxy::call<&Self::injectLocation>(*this, in_gnssLocation, _aidl_return);
}
::ndk::ScopedAStatus BpGnssBatchingInterface::sendGnssStatus(int32_t in_int) {
  return Proxy::call<&Self::sendGnssStatus>(*this, in_int);
}
::ndk::ScopedAStatus BpGnssBatchingInterface::startBatching(
    int32_t in_int1, const IGnssBatchingInterface::FlpBatchOpts& in_flpBatchOpts2,
    bool* _aidl_return) {
  return Proxy::call<&Self::startBatching>(*this, in_int1, in_flpBatchOpts2, _aidl_return);
}
::ndk::ScopedAStatus BpGnssBatchingInterface::stopBatching(int32_t in_int, bool* _aidl_return) {
  return Proxy::call<&Self::stopBatching>(*this, in_int, _aidl_return);
}
::ndk::ScopedAStatus BpGnssBatchingInterface::updateBatchingOptions(
    int32_t in_int1, const IGnssBatchingInterface::FlpBatchOpts& in_flpBatchOpts2,
    bool* _aidl_return) {
  return Proxy::call<&Self::updateBatchingOptions>(*this, in_int1, in_flpBatchOpts2, _aidl_return);
}

::ndk::ScopedAStatus IGnssBatchingInterfaceDefault::getBatchedLocation(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGnssBatchingInterfaceDefault::injectLocation(
    const ::aidl::android::hardware::gnss::GnssLocation&, bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGnssBatchingInterfaceDefault::sendGnssStatus(int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGnssBatchingInterfaceDefault::startBatching(
    int32_t, const IGnssBatchingInterface::FlpBatchOpts&, bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGnssBatchingInterfaceDefault::stopBatching(int32_t, bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGnssBatchingInterfaceDefault::updateBatchingOptions(
    int32_t, const IGnssBatchingInterface::FlpBatchOpts&, bool*) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
