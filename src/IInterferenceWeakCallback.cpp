#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IInterferenceWeakCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpInterferenceWeakCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IInterferenceWeakCallback, BpInterferenceWeakCallback,
                     BnInterferenceWeakCallback, IInterferenceWeakCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
