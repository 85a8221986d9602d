#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IMMCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(onMmDataRequest, kOneway),
                                          ZELD_METHOD(onPDRMmDataRequest, kOneway));
using Proxy = bindings::Proxy<BpMMCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IMMCallback, BpMMCallback, BnMMCallback, IMMCallbackDefault, kMethods)

::ndk::ScopedAStatus BpMMCallback::onMmDataRequest(double in_double1, double in_double2,
                                                   int32_t in_int3) {
  return Proxy::call<&Self::onMmDataRequest>(*this, in_double1, in_double2, in_int3);
}
::ndk::ScopedAStatus BpMMCallback::onPDRMmDataRequest(double in_double1, double in_double2,
                                                      int32_t in_int3) {
  return Proxy::call<&Self::onPDRMmDataRequest>(*this, in_double1, in_double2, in_int3);
}

::ndk::ScopedAStatus IMMCallbackDefault::onMmDataRequest(double, double, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IMMCallbackDefault::onPDRMmDataRequest(double, double, int32_t) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
