#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellBatchingCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpCellBatchingCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ICellBatchingCallback, BpCellBatchingCallback, BnCellBatchingCallback,
                       ICellBatchingCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
