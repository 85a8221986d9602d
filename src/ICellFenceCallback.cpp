#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellFenceCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpCellFenceCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ICellFenceCallback, BpCellFenceCallback, BnCellFenceCallback,
                       ICellFenceCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
