#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IFlpLocationBatchingInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpFlpLocationBatchingInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IFlpLocationBatchingInterface, BpFlpLocationBatchingInterface,
                     BnFlpLocationBatchingInterface, IFlpLocationBatchingInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
