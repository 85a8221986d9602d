#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellFenceCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpCellFenceCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(ICellFenceCallback, BpCellFenceCallback, BnCellFenceCallback,
                     ICellFenceCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
