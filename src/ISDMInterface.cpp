#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ISDMInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpSDMInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ISDMInterface, BpSDMInterface, BnSDMInterface, ISDMInterfaceDefault,
                       kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
