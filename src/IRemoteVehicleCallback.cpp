#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IRemoteVehicleCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(sendMsgToVehCallback, kOneway));
using Proxy = bindings::Proxy<BpRemoteVehicleCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IRemoteVehicleCallback, BpRemoteVehicleCallback, BnRemoteVehicleCallback,
                       IRemoteVehicleCallbackDefault, kMethods)

::ndk::ScopedAStatus BpRemoteVehicleCallback::sendMsgToVehCallback(const std::string& in_string) {
  return Proxy::call<&Self::sendMsgToVehCallback>(*this, in_string);
}

::ndk::ScopedAStatus IRemoteVehicleCallbackDefault::sendMsgToVehCallback(const std::string&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
