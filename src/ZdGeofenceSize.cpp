#include <aidl/vendor/tavlo/hardware/zeld/ZdGeofenceSize.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ZdGeofenceSize;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4));
}  // namespace

ZELD_RECORD_MEMBERS(ZdGeofenceSize, "vendor.tavlo.hardware.zeld.ZdGeofenceSize", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
