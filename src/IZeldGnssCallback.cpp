#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGnssCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(reportZeldLocation, kOneway));
using Proxy = bindings::Proxy<BpZeldGnssCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IZeldGnssCallback, BpZeldGnssCallback, BnZeldGnssCallback,
                       IZeldGnssCallbackDefault, kMethods)

::ndk::ScopedAStatus BpZeldGnssCallback::reportZeldLocation(
    const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation) {
  return Proxy::call<&Self::reportZeldLocation>(*this, in_gnssLocation);
}

::ndk::ScopedAStatus IZeldGnssCallbackDefault::reportZeldLocation(
    const ::aidl::android::hardware::gnss::GnssLocation&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
