#include <aidl/vendor/tavlo/hardware/zeld/RequestCellDb.h>

#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = RequestCellDb;

constexpr auto kFields =
    std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(gnssLocation),
                    ZELD_FIELD(wifiScanResults), ZELD_FIELD(cellPairs));
}  // namespace

ZELD_RECORD_MEMBERS(RequestCellDb, "vendor.tavlo.hardware.zeld.RequestCellDb", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
