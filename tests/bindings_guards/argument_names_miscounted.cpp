// Must not compile: ping's entry names two arguments, and ping has one.
#include "probe.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IProbe;
using bindings::kOneway;
using bindings::kTwoWay;
constexpr auto kMethods = std::make_tuple(ZELD_METHOD(ping, kTwoWay, "value extra"),
                                          ZELD_METHOD(notify, kOneway, "text"));
using Proxy = bindings::Proxy<BpProbe, kMethods>;
}  // namespace

PROBE_MEMBERS

}  // namespace aidl::vendor::tavlo::hardware::zeld
