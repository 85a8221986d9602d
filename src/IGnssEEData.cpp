#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGnssEEData;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpGnssEEData, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IGnssEEData, BpGnssEEData, BnGnssEEData, IGnssEEDataDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
