#include <aidl/vendor/tavlo/hardware/zeld/CellBatchingRequest.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = CellBatchingRequest;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4));
}  // namespace

ZELD_RECORD_MEMBERS(CellBatchingRequest, "vendor.tavlo.hardware.zeld.CellBatchingRequest", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
