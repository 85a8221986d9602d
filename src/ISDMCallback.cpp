#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ISDMCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpSDMCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ISDMCallback, BpSDMCallback, BnSDMCallback, ISDMCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
