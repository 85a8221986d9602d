#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IOfflineDbCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpOfflineDbCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IOfflineDbCallback, BpOfflineDbCallback, BnOfflineDbCallback,
                     IOfflineDbCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
