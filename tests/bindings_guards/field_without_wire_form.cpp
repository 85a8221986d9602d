// Must not compile: the package has no unsigned types, so ProbeRecord::value3, a uint32_t, has no
// wire form.
#include "probe.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ProbeRecord;
constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value3));
}  // namespace

ZELD_RECORD_MEMBERS(ProbeRecord, "vendor.tavlo.hardware.zeld.ProbeRecord", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
