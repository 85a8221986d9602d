#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IFlpLocationBatchingInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpFlpLocationBatchingInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IFlpLocationBatchingInterface, BpFlpLocationBatchingInterface,
                       BnFlpLocationBatchingInterface, IFlpLocationBatchingInterfaceDefault,
                       kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
