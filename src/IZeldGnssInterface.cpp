#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGnssInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpZeldGnssInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IZeldGnssInterface, BpZeldGnssInterface, BnZeldGnssInterface,
                       IZeldGnssInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
