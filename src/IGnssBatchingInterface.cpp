#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGnssBatchingInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpGnssBatchingInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IGnssBatchingInterface, BpGnssBatchingInterface, BnGnssBatchingInterface,
                     IGnssBatchingInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
