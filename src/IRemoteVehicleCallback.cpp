#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IRemoteVehicleCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpRemoteVehicleCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IRemoteVehicleCallback, BpRemoteVehicleCallback, BnRemoteVehicleCallback,
                       IRemoteVehicleCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
