#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IInterferenceWeakInterface;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(registerInterferenceWeakCallback, kTwoWay));
using Proxy = bindings::Proxy<BpInterferenceWeakInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IInterferenceWeakInterface, BpInterferenceWeakInterface,
                       BnInterferenceWeakInterface, IInterferenceWeakInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpInterferenceWeakInterface::registerInterferenceWeakCallback(
    const std::shared_ptr<IInterferenceWeakCallback>& in_iInterferenceWeakCallback) {
  return Proxy::call<&Self::registerInterferenceWeakCallback>(*this, in_iInterferenceWeakCallback);
}

::ndk::ScopedAStatus IInterferenceWeakInterfaceDefault::registerInterferenceWeakCallback(
    const std::shared_ptr<IInterferenceWeakCallback>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
