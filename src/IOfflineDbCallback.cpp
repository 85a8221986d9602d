#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IOfflineDbCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpOfflineDbCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IOfflineDbCallback, BpOfflineDbCallback, BnOfflineDbCallback,
                       IOfflineDbCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
