#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IMMInterface;
using bindings::kOneway;
using bindings::kTwoWay;

constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(registerMMCallback, kTwoWay), ZELD_METHOD(sendMMData, kOneway),
                    ZELD_METHOD(sendPdrMMData, kOneway));
using Proxy = bindings::Proxy<BpMMInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IMMInterface, BpMMInterface, BnMMInterface, IMMInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpMMInterface::registerMMCallback(
    const std::shared_ptr<IMMCallback>& in_iMMCallback) {
  return Proxy::call<&Self::registerMMCallback>(*this, in_iMMCallback);
}
::ndk::ScopedAStatus BpMMInterface::sendMMData(const std::vector<uint8_t>& in_byte) {
  return Proxy::call<&Self::sendMMData>(*this, in_byte);
}
::ndk::ScopedAStatus BpMMInterface::sendPdrMMData(const std::vector<uint8_t>& in_byte) {
  return Proxy::call<&Self::sendPdrMMData>(*this, in_byte);
}

::ndk::ScopedAStatus IMMInterfaceDefault::registerMMCallback(const std::shared_ptr<IMMCallback>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IMMInterfaceDefault::sendMMData(const std::vector<uint8_t>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IMMInterfaceDefault::sendPdrMMData(const std::vector<uint8_t>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
