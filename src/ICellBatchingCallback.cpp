#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellBatchingCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(onCellBatchingChanged, kOneway));
using Proxy = bindings::Proxy<BpCellBatchingCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ICellBatchingCallback, BpCellBatchingCallback, BnCellBatchingCallback,
                       ICellBatchingCallbackDefault, kMethods)

::ndk::ScopedAStatus BpCellBatchingCallback::onCellBatchingChanged(
    const std::vector<CellTrajectoryData>& in_cellTrajectoryData) {
  return Proxy::call<&Self::onCellBatchingChanged>(*this, in_cellTrajectoryData);
}

::ndk::ScopedAStatus ICellBatchingCallbackDefault::onCellBatchingChanged(
    const std::vector<CellTrajectoryData>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
