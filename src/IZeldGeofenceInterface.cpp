#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGeofenceInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpZeldGeofenceInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IZeldGeofenceInterface, BpZeldGeofenceInterface, BnZeldGeofenceInterface,
                     IZeldGeofenceInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
