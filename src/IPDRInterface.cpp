#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IPDRInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpPDRInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IPDRInterface, BpPDRInterface, BnPDRInterface, IPDRInterfaceDefault,
                       kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
