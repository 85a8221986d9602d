// Compiles: the probe's table and a record's field list stated correctly, so that each failing
// source beside it fails for its one mistake alone.
#include "probe.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IProbe;
using bindings::kOneway;
using bindings::kTwoWay;
constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(ping, kTwoWay, "value"), ZELD_METHOD(notify, kOneway, "text"));
using Proxy = bindings::Proxy<BpProbe, kMethods>;
}  // namespace

PROBE_MEMBERS

namespace {
constexpr auto kFields = [] {
  using Self = ProbeRecord;
  return std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2));
}();
}  // namespace

ZELD_RECORD_MEMBERS(ProbeRecord, "vendor.tavlo.hardware.zeld.ProbeRecord", kFields)

}  // namespace aidl::vendor::tavlo::hardware::zeld
