#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IInterferenceWeakInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpInterferenceWeakInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IInterferenceWeakInterface, BpInterferenceWeakInterface,
                     BnInterferenceWeakInterface, IInterferenceWeakInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
