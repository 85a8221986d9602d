#include <aidl/vendor/tavlo/hardware/zeld/ZdCellfenceSize.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ZdCellfenceSize;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3));
}  // namespace

ZELD_RECORD_MEMBERS(ZdCellfenceSize, "vendor.tavlo.hardware.zeld.ZdCellfenceSize", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
