#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IFlpLocationBatchingCallback;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(flpLocationBatchCb, kTwoWay));
using Proxy = bindings::Proxy<BpFlpLocationBatchingCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IFlpLocationBatchingCallback, BpFlpLocationBatchingCallback,
                       BnFlpLocationBatchingCallback, IFlpLocationBatchingCallbackDefault, kMethods)

::ndk::ScopedAStatus BpFlpLocationBatchingCallback::flpLocationBatchCb(
    const std::vector<::aidl::android::hardware::gnss::GnssLocation>& in_gnssLocation) {
  return Proxy::call<&Self::flpLocationBatchCb>(*this, in_gnssLocation);
}

::ndk::ScopedAStatus IFlpLocationBatchingCallbackDefault::flpLocationBatchCb(
    const std::vector<::aidl::android::hardware::gnss::GnssLocation>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
