#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGeofenceInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpGeofenceInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IGeofenceInterface, BpGeofenceInterface, BnGeofenceInterface,
                     IGeofenceInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
