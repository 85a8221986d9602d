#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellFenceCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(
    ZELD_METHOD(onCellFenceChanged, kOneway), ZELD_METHOD(onCellTrajectoryChanged, kOneway),
    ZELD_METHOD(onCellfenceAdd, kOneway), ZELD_METHOD(onCellfenceOper, kOneway),
    ZELD_METHOD(onGetCellfenceSizeCb, kOneway));
using Proxy = bindings::Proxy<BpCellFenceCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ICellFenceCallback, BpCellFenceCallback, BnCellFenceCallback,
                       ICellFenceCallbackDefault, kMethods)

::ndk::ScopedAStatus BpCellFenceCallback::onCellFenceChanged(
    const std::vector<CellFenceStatus>& in_cellFenceStatus) {
  return Proxy::call<&Self::onCellFenceChanged>(*this, in_cellFenceStatus);
}
::ndk::ScopedAStatus BpCellFenceCallback::onCellTrajectoryChanged(
    const std::vector<CellTrajectoryData>& in_cellTrajectoryData) {
  return Proxy::call<&Self::onCellTrajectoryChanged>(*this, in_cellTrajectoryData);
}
::ndk::ScopedAStatus BpCellFenceCallback::onCellfenceAdd(int32_t in_int1, int32_t in_int2) {
  return Proxy::call<&Self::onCellfenceAdd>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpCellFenceCallback::onCellfenceOper(int32_t in_int1, int32_t in_int2) {
  return Proxy::call<&Self::onCellfenceOper>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpCellFenceCallback::onGetCellfenceSizeCb(
    const ZdCellfenceSize& in_zdCellfenceSize) {
  return Proxy::call<&Self::onGetCellfenceSizeCb>(*this, in_zdCellfenceSize);
}

::ndk::ScopedAStatus ICellFenceCallbackDefault::onCellFenceChanged(
    const std::vector<CellFenceStatus>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellFenceCallbackDefault::onCellTrajectoryChanged(
    const std::vector<CellTrajectoryData>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellFenceCallbackDefault::onCellfenceAdd(int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellFenceCallbackDefault::onCellfenceOper(int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus ICellFenceCallbackDefault::onGetCellfenceSizeCb(const ZdCellfenceSize&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
