#include <aidl/vendor/tavlo/hardware/zeld/WifiInfo.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = WifiInfo;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}  // namespace

ZELD_RECORD_MEMBERS(WifiInfo, "vendor.tavlo.hardware.zeld.WifiInfo", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
