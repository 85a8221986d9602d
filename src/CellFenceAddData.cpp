#include <aidl/vendor/tavlo/hardware/zeld/CellFenceAddData.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = CellFenceAddData;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3),
                                         ZELD_FIELD(value4), ZELD_FIELD(value5));
}  // namespace

ZELD_RECORD_MEMBERS(CellFenceAddData, "vendor.tavlo.hardware.zeld.CellFenceAddData", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
