#include <aidl/vendor/tavlo/hardware/zeld/SsbInfo.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = SsbInfo;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}  // namespace

ZELD_RECORD_MEMBERS(SsbInfo, "vendor.tavlo.hardware.zeld.SsbInfo", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
