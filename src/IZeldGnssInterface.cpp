#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IZeldGnssInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpZeldGnssInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IZeldGnssInterface, BpZeldGnssInterface, BnZeldGnssInterface,
                     IZeldGnssInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
