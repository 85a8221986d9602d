#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellBatchingInterface;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(cellBatchingSwitch, kTwoWay),
                                          ZELD_METHOD(flushCellBatching, kTwoWay),
                                          ZELD_METHOD(registerCellBatchingCallback, kTwoWay));
using Proxy = bindings::Proxy<BpCellBatchingInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ICellBatchingInterface, BpCellBatchingInterface, BnCellBatchingInterface,
                       ICellBatchingInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpCellBatchingInterface::cellBatchingSwitch(
    const CellBatchingRequest& in_cellBatchingRequest, bool* _aidl_return) {
  return Proxy::call<&Self::cellBatchingSwitch>(*this, in_cellBatchingRequest, _aidl_return);
}
::ndk::ScopedAStatus BpCellBatchingInterface::flushCellBatching(bool* _aidl_return) {
  return Proxy::call<&Self::flushCellBatching>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpCellBatchingInterface::registerCellBatchingCallback(
    const std::shared_ptr<ICellBatchingCallback>& in_iCellBatchingCallback) {
  return Proxy::call<&Self::registerCellBatchingCallback>(*this, in_iCellBatchingCallback);
}

::ndk::ScopedAStatus ICellBatchingInterfaceDefault::cellBatchingSwitch(const CellBatchingRequest&,
                                                                       bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellBatchingInterfaceDefault::flushCellBatching(bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellBatchingInterfaceDefault::registerCellBatchingCallback(
    const std::shared_ptr<ICellBatchingCallback>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
