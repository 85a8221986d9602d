#include <aidl/vendor/tavlo/hardware/zeld/NlpLocation.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = NlpLocation;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4),
                    ZELD_FIELD(value5), ZELD_FIELD(value6), ZELD_FIELD(value7), ZELD_FIELD(value8),
                    ZELD_FIELD(value9), ZELD_FIELD(value10), ZELD_FIELD(value11),
                    ZELD_FIELD(value12), ZELD_FIELD(value13), ZELD_FIELD(value14));
}  // namespace

ZELD_RECORD_MEMBERS(NlpLocation, "vendor.tavlo.hardware.zeld.NlpLocation", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
