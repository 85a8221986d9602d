#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IPDRCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpPDRCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IPDRCallback, BpPDRCallback, BnPDRCallback, IPDRCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
