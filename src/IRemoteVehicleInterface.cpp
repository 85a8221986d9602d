#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IRemoteVehicleInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpRemoteVehicleInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IRemoteVehicleInterface, BpRemoteVehicleInterface, BnRemoteVehicleInterface,
                     IRemoteVehicleInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
