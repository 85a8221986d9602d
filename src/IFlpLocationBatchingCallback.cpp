#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IFlpLocationBatchingCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpFlpLocationBatchingCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IFlpLocationBatchingCallback, BpFlpLocationBatchingCallback,
                       BnFlpLocationBatchingCallback, IFlpLocationBatchingCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
