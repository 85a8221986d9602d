#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ISDMCallback;
using bindings::kOneway;

// Declaration order puts the acknowledgement (code 1) before the request (code 2).
constexpr auto kMethods = std::make_tuple(ZELD_METHOD(onAckSdmDataResponse, kOneway),
                                          ZELD_METHOD(onSdmDataRequest, kOneway));
using Proxy = bindings::Proxy<BpSDMCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ISDMCallback, BpSDMCallback, BnSDMCallback, ISDMCallbackDefault, kMethods)

::ndk::ScopedAStatus BpSDMCallback::onAckSdmDataResponse(int64_t in_long1, int32_t in_int2) {
  return Proxy::call<&Self::onAckSdmDataResponse>(*this, in_long1, in_int2);
}
::ndk::ScopedAStatus BpSDMCallback::onSdmDataRequest(int64_t in_long1, int32_t in_int2) {
  return Proxy::call<&Self::onSdmDataRequest>(*this, in_long1, in_int2);
}

::ndk::ScopedAStatus ISDMCallbackDefault::onAckSdmDataResponse(int64_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ISDMCallbackDefault::onSdmDataRequest(int64_t, int32_t) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
