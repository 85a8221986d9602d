#include <aidl/vendor/tavlo/hardware/zeld/WifiSimilarity.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = WifiSimilarity;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}  // namespace

ZELD_RECORD_MEMBERS(WifiSimilarity, "vendor.tavlo.hardware.zeld.WifiSimilarity", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
