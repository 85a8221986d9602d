#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IFlpLocationBatchingCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpFlpLocationBatchingCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IFlpLocationBatchingCallback, BpFlpLocationBatchingCallback,
                     BnFlpLocationBatchingCallback, IFlpLocationBatchingCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
