#include <aidl/vendor/tavlo/hardware/zeld/ZdWififenceSize.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ZdWififenceSize;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3));
}  // namespace

ZELD_RECORD_MEMBERS(ZdWififenceSize, "vendor.tavlo.hardware.zeld.ZdWififenceSize", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
