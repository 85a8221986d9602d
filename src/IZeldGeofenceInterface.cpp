#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGeofenceInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpZeldGeofenceInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IZeldGeofenceInterface, BpZeldGeofenceInterface, BnZeldGeofenceInterface,
                       IZeldGeofenceInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
