#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IInterferenceWeakInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpInterferenceWeakInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IInterferenceWeakInterface, BpInterferenceWeakInterface,
                       BnInterferenceWeakInterface, IInterferenceWeakInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
