#include <aidl/vendor/tavlo/hardware/zeld/CellFenceDownData.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = CellFenceDownData;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}  // namespace

ZELD_RECORD_MEMBERS(CellFenceDownData, "vendor.tavlo.hardware.zeld.CellFenceDownData", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
