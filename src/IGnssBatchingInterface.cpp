#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGnssBatchingInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpGnssBatchingInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IGnssBatchingInterface, BpGnssBatchingInterface, BnGnssBatchingInterface,
                       IGnssBatchingInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
