#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>

#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGnssEEData;
using bindings::kTwoWay;

constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(injectEEData, kTwoWay), ZELD_METHOD(setCallback, kTwoWay));
using Proxy = bindings::Proxy<BpGnssEEData, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IGnssEEData, BpGnssEEData, BnGnssEEData, IGnssEEDataDefault, kMethods)

::ndk::ScopedAStatus BpGnssEEData::injectEEData(const std::string& in_string, bool* _aidl_return) {
  return Proxy::call<&Self::injectEEData>(*this, in_string, _aidl_return);
}
::ndk::ScopedAStatus BpGnssEEData::setCallback(
    const std::shared_ptr<IGnssEEDataCallback>& in_iGnssEEDataCallback, bool* _aidl_return) {
  return Proxy::call<&Self::setCallback>(*this, in_iGnssEEDataCallback, _aidl_return);
}

::ndk::ScopedAStatus IGnssEEDataDefault::injectEEData(const std::string&, bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IGnssEEDataDefault::setCallback(const std::shared_ptr<IGnssEEDataCallback>&,
                                                     bool*) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
