#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IWififenceInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpWififenceInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IWififenceInterface, BpWififenceInterface, BnWififenceInterface,
                     IWififenceInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
