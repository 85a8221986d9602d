#include <aidl/vendor/tavlo/hardware/zeld/CurrentCell.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = CurrentCell;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(value7), ZELD_FIELD(value8),
                    ZELD_FIELD(value9), ZELD_FIELD(ssbInfos));
}  // namespace

ZELD_RECORD_MEMBERS(CurrentCell, "vendor.tavlo.hardware.zeld.CurrentCell", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
