#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>

#include "bindings/interface.h"
#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IWififenceInterface;
using bindings::kOneway;
using bindings::kTwoWay;

constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(addWifiFence, kOneway), ZELD_METHOD(getWififenceSize, kOneway),
                    ZELD_METHOD(getWififenceState, kTwoWay), ZELD_METHOD(pauseWififence, kOneway),
                    ZELD_METHOD(removeWififences, kOneway), ZELD_METHOD(resumeWififence, kOneway),
                    ZELD_METHOD(setWififenceCallback, kTwoWay));
using Proxy = bindings::Proxy<BpWififenceInterface, kMethods>;

namespace wifi_fence_request_fields {
using Self = IWififenceInterface::WifiFenceRequest;
constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4));
}  // namespace wifi_fence_request_fields
}  // namespace

ZELD_RECORD_MEMBERS(IWififenceInterface::WifiFenceRequest,
                    "vendor.tavlo.hardware.zeld.IWififenceInterface.WifiFenceRequest",
                    wifi_fence_request_fields::kFields)

ZELD_INTERFACE_MEMBERS(IWififenceInterface, BpWififenceInterface, BnWififenceInterface,
                       IWififenceInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpWififenceInterface::addWifiFence(
    int32_t in_int1,
    const std::vector<IWififenceInterface::WifiFenceRequest>& in_wifiFenceRequest2) {
  return Proxy::call<&Self::addWifiFence>(*this, in_int1, in_wifiFenceRequest2);
}
::ndk::ScopedAStatus BpWififenceInterface::getWififenceSize() {
  return Proxy::call<&Self::getWififenceSize>(*this);
}
::ndk::ScopedAStatus BpWififenceInterface::getWififenceState(int32_t in_int,
                                                             int32_t* _aidl_return) {
  return Proxy::call<&Self::getWififenceState>(*this, in_int, _aidl_return);
}
::ndk::ScopedAStatus BpWififenceInterface::pauseWififence(int32_t in_int1,
                                                          const std::vector<int32_t>& in_int2) {
  return Proxy::call<&Self::pauseWififence>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpWififenceInterface::removeWififences(int32_t in_int1,
                                                            const std::vector<int32_t>& in_int2) {
  return Proxy::call<&Self::removeWififences>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpWififenceInterface::resumeWififence(int32_t in_int1,
                                                           const std::vector<int32_t>& in_int2) {
  return Proxy::call<&Self::resumeWififence>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpWififenceInterface::setWififenceCallback(
    const std::shared_ptr<IWififenceCallback>& in_iWififenceCallback) {
  return Proxy::call<&Self::setWififenceCallback>(*this, in_iWififenceCallback);
}

::ndk::ScopedAStatus IWififenceInterfaceDefault::addWifiFence(
    int32_t, const std::vector<IWififenceInterface::WifiFenceRequest>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceInterfaceDefault::getWififenceSize() {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceInterfaceDefault::getWififenceState(int32_t, int32_t*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceInterfaceDefault::pauseWififence(int32_t,
                                                                const std::vector<int32_t>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceInterfaceDefault::removeWififences(int32_t,
                                                                  const std::vector<int32_t>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceInterfaceDefault::resumeWififence(int32_t,
                                                                 const std::vector<int32_t>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceInterfaceDefault::setWififenceCallback(
    const std::shared_ptr<IWififenceCallback>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
