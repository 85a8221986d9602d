#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGnssEEData;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpGnssEEData, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IGnssEEData, BpGnssEEData, BnGnssEEData, IGnssEEDataDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
