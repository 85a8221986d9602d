// Must not compile: ping has a result but its entry marks it oneway.
#include "probe.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IProbe;
using bindings::kOneway;
constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(ping, kOneway, "value"), ZELD_METHOD(notify, kOneway, "text"));
using Proxy = bindings::Proxy<BpProbe, kMethods>;
}  // namespace

PROBE_MEMBERS

}  // namespace aidl::vendor::tavlo::hardware::zeld
