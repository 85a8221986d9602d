// Must not compile: BpProbe::ping's body passes something other than ping's own parameters,
// (int32_t in_value, bool* _aidl_return). WRONG_ARGUMENTS, set by the test, picks the mistake;
// each must stop the build at the call, even where C++ would convert the values silently.
#if WRONG_ARGUMENTS == 1  // an int64 where the method declares an int32
#define PROBE_PING_ARGUMENTS static_cast<int64_t>(in_value), _aidl_return
#elif WRONG_ARGUMENTS == 2  // the argument and the result pointer swapped
#define PROBE_PING_ARGUMENTS _aidl_return, in_value
#elif WRONG_ARGUMENTS == 3  // the result pointer left out (named only so that it counts as used)
#define PROBE_PING_ARGUMENTS ((void)_aidl_return, in_value)
#elif WRONG_ARGUMENTS == 4  // one argument too many
#define PROBE_PING_ARGUMENTS in_value, in_value, _aidl_return
#elif WRONG_ARGUMENTS == 5  // a bool where the method declares an int32
#define PROBE_PING_ARGUMENTS (in_value != 0), _aidl_return
#endif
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
