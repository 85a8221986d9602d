#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IRemoteVehicleInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpRemoteVehicleInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IRemoteVehicleInterface, BpRemoteVehicleInterface, BnRemoteVehicleInterface,
                       IRemoteVehicleInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
