#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ISDMCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpSDMCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(ISDMCallback, BpSDMCallback, BnSDMCallback, ISDMCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
