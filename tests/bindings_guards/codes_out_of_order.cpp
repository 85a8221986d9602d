// Must not compile: the table lists notify (code 2) before ping (code 1).
#include "probe.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IProbe;
using bindings::kOneway;
using bindings::kTwoWay;
constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(notify, kOneway, "text"), ZELD_METHOD(ping, kTwoWay, "value"));
using Proxy = bindings::Proxy<BpProbe, kMethods>;
}  // namespace

PROBE_MEMBERS

}  // namespace aidl::vendor::tavlo::hardware::zeld
