#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IInterferenceWeakCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpInterferenceWeakCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IInterferenceWeakCallback, BpInterferenceWeakCallback,
                       BnInterferenceWeakCallback, IInterferenceWeakCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
