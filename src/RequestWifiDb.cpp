#include <aidl/vendor/tavlo/hardware/zeld/RequestWifiDb.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = RequestWifiDb;

constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3),
                                         ZELD_FIELD(value4), ZELD_FIELD(wifiScanResults));
}  // namespace

ZELD_RECORD_MEMBERS(RequestWifiDb, "vendor.tavlo.hardware.zeld.RequestWifiDb", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
