#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IWififenceCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpWififenceCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IWififenceCallback, BpWififenceCallback, BnWififenceCallback,
                     IWififenceCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
