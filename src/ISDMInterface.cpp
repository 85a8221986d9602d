#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ISDMInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpSDMInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(ISDMInterface, BpSDMInterface, BnSDMInterface, ISDMInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
