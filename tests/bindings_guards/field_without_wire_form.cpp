// Must not compile: the package has no unsigned types, so a uint32_t field has no wire form.
#include "probe.h"

namespace aidl::vendor::tavlo::hardware::zeld {

struct ProbeRecord {
  int32_t value1 = 0;
  uint32_t value2 = 0;
  static const char* descriptor;
  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;
  bool operator==(const ProbeRecord& other) const;
  bool operator<(const ProbeRecord& other) const;
  std::string toString() const;
};

namespace {
using Self = ProbeRecord;
constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}  // namespace

ZELD_RECORD_MEMBERS(ProbeRecord, "vendor.tavlo.hardware.zeld.ProbeRecord", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
