// Must not compile: notify, a method of the interface, has no entry in the table.
#include "probe.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IProbe;
using bindings::kTwoWay;
constexpr auto kMethods = std::make_tuple(ZELD_METHOD(ping, kTwoWay, "value"));
using Proxy = bindings::Proxy<BpProbe, kMethods>;
}  // namespace

PROBE_MEMBERS

}  // namespace aidl::vendor::tavlo::hardware::zeld
