#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGnssCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpZeldGnssCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IZeldGnssCallback, BpZeldGnssCallback, BnZeldGnssCallback,
                     IZeldGnssCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
