#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

template <>
struct bindings::EnumName<ICellFenceInterface::CellFenceSwitchStatus> {
  static constexpr const char* value = "ICellFenceInterface.CellFenceSwitchStatus";
};

namespace {
using Self = ICellFenceInterface;
using bindings::kOneway;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(
    ZELD_METHOD(addCellFence, kOneway), ZELD_METHOD(cellTrajectorySwitch, kTwoWay),
    ZELD_METHOD(getCellfenceSize, kOneway), ZELD_METHOD(injectGnssFenceResult, kTwoWay),
    ZELD_METHOD(operCellFence, kOneway), ZELD_METHOD(registerCellFenceCallback, kTwoWay),
    ZELD_METHOD(requestTrajectory, kTwoWay));
using Proxy = bindings::Proxy<BpCellFenceInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ICellFenceInterface, BpCellFenceInterface, BnCellFenceInterface,
                       ICellFenceInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpCellFenceInterface::addCellFence(
    int32_t in_int1, const std::vector<CellFenceAddData>& in_cellFenceAddData2) {
  return Proxy::call<&Self::addCellFence>(*this, in_int1, in_cellFenceAddData2);
}
::ndk::ScopedAStatus BpCellFenceInterface::cellTrajectorySwitch(
    ICellFenceInterface::CellFenceSwitchStatus in_cellFenceSwitchStatus, bool* _aidl_return) {
  return Proxy::call<&Self::cellTrajectorySwitch>(*this, in_cellFenceSwitchStatus, _aidl_return);
}
::ndk::ScopedAStatus BpCellFenceInterface::getCellfenceSize() {
  return Proxy::call<&Self::getCellfenceSize>(*this);
}
::ndk::ScopedAStatus BpCellFenceInterface::injectGnssFenceResult(
    const std::vector<CellFenceStatus>& in_cellFenceStatus, bool* _aidl_return) {
  return Proxy::call<&Self::injectGnssFenceResult>(*this, in_cellFenceStatus, _aidl_return);
}
::ndk::ScopedAStatus BpCellFenceInterface::operCellFence(
    int32_t in_int1, const CellFenceDownData& in_cellFenceDownData2) {
  return Proxy::call<&Self::operCellFence>(*this, in_int1, in_cellFenceDownData2);
}
::ndk::ScopedAStatus BpCellFenceInterface::registerCellFenceCallback(
    const std::shared_ptr<ICellFenceCallback>& in_iCellFenceCallback) {
  return Proxy::call<&Self::registerCellFenceCallback>(*this, in_iCellFenceCallback);
}
::ndk::ScopedAStatus BpCellFenceInterface::requestTrajectory(bool* _aidl_return) {
  return Proxy::call<&Self::requestTrajectory>(*this, _aidl_return);
}

::ndk::ScopedAStatus ICellFenceInterfaceDefault::addCellFence(
    int32_t, const std::vector<CellFenceAddData>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellFenceInterfaceDefault::cellTrajectorySwitch(
    ICellFenceInterface::CellFenceSwitchStatus, bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellFenceInterfaceDefault::getCellfenceSize() {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellFenceInterfaceDefault::injectGnssFenceResult(
    const std::vector<CellFenceStatus>&, bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellFenceInterfaceDefault::operCellFence(int32_t, const CellFenceDownData&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellFenceInterfaceDefault::registerCellFenceCallback(
    const std::shared_ptr<ICellFenceCallback>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellFenceInterfaceDefault::requestTrajectory(bool*) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
