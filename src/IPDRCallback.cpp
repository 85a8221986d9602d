#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IPDRCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpPDRCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IPDRCallback, BpPDRCallback, BnPDRCallback, IPDRCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
