#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IMMCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpMMCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IMMCallback, BpMMCallback, BnMMCallback, IMMCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
