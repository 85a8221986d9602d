#include <aidl/vendor/tavlo/hardware/zeld/WlanApRequestLocInfo.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = WlanApRequestLocInfo;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(lppeBitString1), ZELD_FIELD(value2), ZELD_FIELD(lppeBitString3));
}  // namespace

ZELD_RECORD_MEMBERS(WlanApRequestLocInfo, "vendor.tavlo.hardware.zeld.WlanApRequestLocInfo",
                    kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
