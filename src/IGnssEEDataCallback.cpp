#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGnssEEDataCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(downloadRequestCb, kOneway));
using Proxy = bindings::Proxy<BpGnssEEDataCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IGnssEEDataCallback, BpGnssEEDataCallback, BnGnssEEDataCallback,
                       IGnssEEDataCallbackDefault, kMethods)

::ndk::ScopedAStatus BpGnssEEDataCallback::downloadRequestCb() {
  return Proxy::call<&Self::downloadRequestCb>(*this);
}

::ndk::ScopedAStatus IGnssEEDataCallbackDefault::downloadRequestCb() {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
