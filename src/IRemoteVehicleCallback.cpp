#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IRemoteVehicleCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpRemoteVehicleCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IRemoteVehicleCallback, BpRemoteVehicleCallback, BnRemoteVehicleCallback,
                     IRemoteVehicleCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
