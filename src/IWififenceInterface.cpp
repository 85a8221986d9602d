#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IWififenceInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpWififenceInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IWififenceInterface, BpWififenceInterface, BnWififenceInterface,
                       IWififenceInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
