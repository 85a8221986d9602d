#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IMMInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpMMInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IMMInterface, BpMMInterface, BnMMInterface, IMMInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
