#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ISDMInterface;
using bindings::kTwoWay;

constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(registerSDMCallback, kTwoWay), ZELD_METHOD(sendSdmData, kTwoWay));
using Proxy = bindings::Proxy<BpSDMInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ISDMInterface, BpSDMInterface, BnSDMInterface, ISDMInterfaceDefault,
                       kMethods)

::ndk::ScopedAStatus BpSDMInterface::registerSDMCallback(
    const std::shared_ptr<ISDMCallback>& in_iSDMCallback) {
  return Proxy::call<&Self::registerSDMCallback>(*this, in_iSDMCallback);
}
::ndk::ScopedAStatus BpSDMInterface::sendSdmData(int64_t in_long1,
                                                 const std::vector<uint8_t>& in_byte2,
                                                 int32_t in_int3, int32_t in_int4,
                                                 int32_t* _aidl_return) {
  return Proxy::call<&Self::sendSdmData>(*this, in_long1, in_byte2, in_int3, in_int4, _aidl_return);
}

::ndk::ScopedAStatus ISDMInterfaceDefault::registerSDMCallback(
    const std::shared_ptr<ISDMCallback>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ISDMInterfaceDefault::sendSdmData(int64_t, const std::vector<uint8_t>&,
                                                       int32_t, int32_t, int32_t*) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
