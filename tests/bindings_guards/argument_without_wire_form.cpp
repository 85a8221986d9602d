// Must not compile: notify takes a uint32_t, which has no wire form (the package has no unsigned
// types). The entry stops the build; the proxy, the stub and the catalog add nothing to it.
#define PROBE_NOTIFY_ARGUMENT uint32_t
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

}  // namespace aidl::vendor::tavlo::hardware::zeld
