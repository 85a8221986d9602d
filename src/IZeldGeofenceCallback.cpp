#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGeofenceCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpZeldGeofenceCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IZeldGeofenceCallback, BpZeldGeofenceCallback, BnZeldGeofenceCallback,
                       IZeldGeofenceCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
