#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IMMCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpMMCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IMMCallback, BpMMCallback, BnMMCallback, IMMCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
