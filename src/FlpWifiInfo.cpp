#include <aidl/vendor/tavlo/hardware/zeld/FlpWifiInfo.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = FlpWifiInfo;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(wifiInfos), ZELD_FIELD(value2));
}  // namespace

ZELD_RECORD_MEMBERS(FlpWifiInfo, "vendor.tavlo.hardware.zeld.FlpWifiInfo", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
