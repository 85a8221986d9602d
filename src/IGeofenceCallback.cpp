#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGeofenceCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpGeofenceCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IGeofenceCallback, BpGeofenceCallback, BnGeofenceCallback,
                     IGeofenceCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
