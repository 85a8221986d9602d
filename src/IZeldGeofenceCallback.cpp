#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGeofenceCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpZeldGeofenceCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IZeldGeofenceCallback, BpZeldGeofenceCallback, BnZeldGeofenceCallback,
                     IZeldGeofenceCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
