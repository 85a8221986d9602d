#include <aidl/vendor/tavlo/hardware/zeld/NeighborCell.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = NeighborCell;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(ssbInfos));
}  // namespace

ZELD_RECORD_MEMBERS(NeighborCell, "vendor.tavlo.hardware.zeld.NeighborCell", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
