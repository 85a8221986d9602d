#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IPDRInterface;
using bindings::kTwoWay;

constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(disableFlpPdr, kTwoWay), ZELD_METHOD(enableFlpPdr, kTwoWay),
                    ZELD_METHOD(registerPDRCallback, kTwoWay));
using Proxy = bindings::Proxy<BpPDRInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IPDRInterface, BpPDRInterface, BnPDRInterface, IPDRInterfaceDefault,
                       kMethods)

::ndk::ScopedAStatus BpPDRInterface::disableFlpPdr(bool* _aidl_return) {
  return Proxy::call<&Self::disableFlpPdr>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpPDRInterface::enableFlpPdr(int32_t in_int1, int32_t in_int2,
                                                  bool* _aidl_return) {
  return Proxy::call<&Self::enableFlpPdr>(*this, in_int1, in_int2, _aidl_return);
}
::ndk::ScopedAStatus BpPDRInterface::registerPDRCallback(
    const std::shared_ptr<IPDRCallback>& in_iPDRCallback) {
  return Proxy::call<&Self::registerPDRCallback>(*this, in_iPDRCallback);
}

::ndk::ScopedAStatus IPDRInterfaceDefault::disableFlpPdr(bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IPDRInterfaceDefault::enableFlpPdr(int32_t, int32_t, bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IPDRInterfaceDefault::registerPDRCallback(
    const std::shared_ptr<IPDRCallback>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
