#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IOfflineDbInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpOfflineDbInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IOfflineDbInterface, BpOfflineDbInterface, BnOfflineDbInterface,
                       IOfflineDbInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
