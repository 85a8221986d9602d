#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGnssCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpZeldGnssCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IZeldGnssCallback, BpZeldGnssCallback, BnZeldGnssCallback,
                       IZeldGnssCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
