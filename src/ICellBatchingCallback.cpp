#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellBatchingCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpCellBatchingCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(ICellBatchingCallback, BpCellBatchingCallback, BnCellBatchingCallback,
                     ICellBatchingCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
