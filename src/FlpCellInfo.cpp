#include <aidl/vendor/tavlo/hardware/zeld/FlpCellInfo.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = FlpCellInfo;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(cellInfos), ZELD_FIELD(value2));
}  // namespace

ZELD_RECORD_MEMBERS(FlpCellInfo, "vendor.tavlo.hardware.zeld.FlpCellInfo", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
