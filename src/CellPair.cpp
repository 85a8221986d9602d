#include <aidl/vendor/tavlo/hardware/zeld/CellPair.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = CellPair;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(currentCell), ZELD_FIELD(neighborCells));
}  // namespace

ZELD_RECORD_MEMBERS(CellPair, "vendor.tavlo.hardware.zeld.CellPair", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
