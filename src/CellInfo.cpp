#include <aidl/vendor/tavlo/hardware/zeld/CellInfo.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = CellInfo;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3),
                                         ZELD_FIELD(value4), ZELD_FIELD(value5));
}  // namespace

ZELD_RECORD_MEMBERS(CellInfo, "vendor.tavlo.hardware.zeld.CellInfo", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
