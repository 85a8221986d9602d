#include <aidl/vendor/tavlo/hardware/zeld/GpsConfig.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = GpsConfig;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3));
}  // namespace

ZELD_RECORD_MEMBERS(GpsConfig, "vendor.tavlo.hardware.zeld.GpsConfig", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
