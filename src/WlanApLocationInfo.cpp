#include <aidl/vendor/tavlo/hardware/zeld/WlanApLocationInfo.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = WlanApLocationInfo;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3),
                                         ZELD_FIELD(lppeBitString), ZELD_FIELD(value5),
                                         ZELD_FIELD(value6), ZELD_FIELD(value7), ZELD_FIELD(value8),
                                         ZELD_FIELD(value9), ZELD_FIELD(value10));
}  // namespace

ZELD_RECORD_MEMBERS(WlanApLocationInfo, "vendor.tavlo.hardware.zeld.WlanApLocationInfo", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
