#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGeofenceCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpGeofenceCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IGeofenceCallback, BpGeofenceCallback, BnGeofenceCallback,
                       IGeofenceCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
