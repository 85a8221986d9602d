#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>

#include "bindings/interface.h"
#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IInterferenceWeakCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(reportInterferenceDectect, kOneway));
using Proxy = bindings::Proxy<BpInterferenceWeakCallback, kMethods>;

namespace result {
using Self = IInterferenceWeakCallback::InterferenceDectectResult;
constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6));
}  // namespace result
}  // namespace

ZELD_RECORD_MEMBERS(
    IInterferenceWeakCallback::InterferenceDectectResult,
    "vendor.tavlo.hardware.zeld.IInterferenceWeakCallback.InterferenceDectectResult",
    result::kFields)

ZELD_INTERFACE_MEMBERS(IInterferenceWeakCallback, BpInterferenceWeakCallback,
                       BnInterferenceWeakCallback, IInterferenceWeakCallbackDefault, kMethods)

::ndk::ScopedAStatus BpInterferenceWeakCallback::reportInterferenceDectect(
    const InterferenceDectectResult& in_interferenceDectectResult) {
  return Proxy::call<&Self::reportInterferenceDectect>(*this, in_interferenceDectectResult);
}

::ndk::ScopedAStatus IInterferenceWeakCallbackDefault::reportInterferenceDectect(
    const InterferenceDectectResult&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
