#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGnssEEDataCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpGnssEEDataCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IGnssEEDataCallback, BpGnssEEDataCallback, BnGnssEEDataCallback,
                       IGnssEEDataCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
