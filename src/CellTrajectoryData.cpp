#include <aidl/vendor/tavlo/hardware/zeld/CellTrajectoryData.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = CellTrajectoryData;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(value7));
}  // namespace

ZELD_RECORD_MEMBERS(CellTrajectoryData, "vendor.tavlo.hardware.zeld.CellTrajectoryData", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
