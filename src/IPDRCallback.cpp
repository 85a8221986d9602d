#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IPDRCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(onPDRDataRequest, kOneway));
using Proxy = bindings::Proxy<BpPDRCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IPDRCallback, BpPDRCallback, BnPDRCallback, IPDRCallbackDefault, kMethods)

::ndk::ScopedAStatus BpPDRCallback::onPDRDataRequest(const std::vector<FlpPdrData>& in_flpPdrData) {
  return Proxy::call<&Self::onPDRDataRequest>(*this, in_flpPdrData);
}

::ndk::ScopedAStatus IPDRCallbackDefault::onPDRDataRequest(const std::vector<FlpPdrData>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
