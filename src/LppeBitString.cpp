#include <aidl/vendor/tavlo/hardware/zeld/LppeBitString.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = LppeBitString;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}  // namespace

ZELD_RECORD_MEMBERS(LppeBitString, "vendor.tavlo.hardware.zeld.LppeBitString", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
