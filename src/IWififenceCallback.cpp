#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IWififenceCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpWififenceCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IWififenceCallback, BpWififenceCallback, BnWififenceCallback,
                       IWififenceCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
