#include <aidl/vendor/tavlo/hardware/zeld/DiagnosticRequest.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = DiagnosticRequest;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3), ZELD_FIELD(value4));
}  // namespace

ZELD_RECORD_MEMBERS(DiagnosticRequest, "vendor.tavlo.hardware.zeld.DiagnosticRequest", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
