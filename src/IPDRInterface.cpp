#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IPDRInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpPDRInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IPDRInterface, BpPDRInterface, BnPDRInterface, IPDRInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
