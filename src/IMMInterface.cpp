#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IMMInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpMMInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IMMInterface, BpMMInterface, BnMMInterface, IMMInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
