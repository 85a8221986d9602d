#include <aidl/vendor/tavlo/hardware/zeld/FlpPdrData.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = FlpPdrData;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(value7), ZELD_FIELD(value8),
                    ZELD_FIELD(value9), ZELD_FIELD(value10));
}  // namespace

ZELD_RECORD_MEMBERS(FlpPdrData, "vendor.tavlo.hardware.zeld.FlpPdrData", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
