#include <aidl/vendor/tavlo/hardware/zeld/WlanScanInfo.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = WlanScanInfo;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(wlanApRequestLocInfo));
}  // namespace

ZELD_RECORD_MEMBERS(WlanScanInfo, "vendor.tavlo.hardware.zeld.WlanScanInfo", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
