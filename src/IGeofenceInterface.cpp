#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGeofenceInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpGeofenceInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IGeofenceInterface, BpGeofenceInterface, BnGeofenceInterface,
                       IGeofenceInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
