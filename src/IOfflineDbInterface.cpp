#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IOfflineDbInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpOfflineDbInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IOfflineDbInterface, BpOfflineDbInterface, BnOfflineDbInterface,
                     IOfflineDbInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
