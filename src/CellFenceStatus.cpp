#include <aidl/vendor/tavlo/hardware/zeld/CellFenceStatus.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = CellFenceStatus;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3));
}  // namespace

ZELD_RECORD_MEMBERS(CellFenceStatus, "vendor.tavlo.hardware.zeld.CellFenceStatus", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
