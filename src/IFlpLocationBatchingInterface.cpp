#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>

#include "bindings/interface.h"
#include "bindings/record.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IFlpLocationBatchingInterface;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(
    ZELD_METHOD(cleanup, kTwoWay), ZELD_METHOD(flush, kTwoWay), ZELD_METHOD(getBatchSize, kTwoWay),
    ZELD_METHOD(init, kTwoWay), ZELD_METHOD(start, kTwoWay), ZELD_METHOD(stop, kTwoWay));
using Proxy = bindings::Proxy<BpFlpLocationBatchingInterface, kMethods>;

namespace flp_options_fields {
using Self = IFlpLocationBatchingInterface::FlpOptions;
constexpr auto kFields = std::make_tuple(ZELD_FIELD(value1), ZELD_FIELD(value2), ZELD_FIELD(value3),
                                         ZELD_FIELD(value4), ZELD_FIELD(value5));
}  // namespace flp_options_fields
}  // namespace

ZELD_RECORD_MEMBERS(IFlpLocationBatchingInterface::FlpOptions,
                    "vendor.tavlo.hardware.zeld.IFlpLocationBatchingInterface.FlpOptions",
                    flp_options_fields::kFields)

ZELD_INTERFACE_MEMBERS(IFlpLocationBatchingInterface, BpFlpLocationBatchingInterface,
                       BnFlpLocationBatchingInterface, IFlpLocationBatchingInterfaceDefault,
                       kMethods)

::ndk::ScopedAStatus BpFlpLocationBatchingInterface::cleanup() {
  return Proxy::call<&Self::cleanup>(*this);
}
::ndk::ScopedAStatus BpFlpLocationBatchingInterface::flush() {
  return Proxy::call<&Self::flush>(*this);
}
::ndk::ScopedAStatus BpFlpLocationBatchingInterface::getBatchSize(char16_t* _aidl_return) {
  return Proxy::call<&Self::getBatchSize>(*this, _aidl_return);
}
::ndk::ScopedAStatus BpFlpLocationBatchingInterface::init(
    const std::shared_ptr<IFlpLocationBatchingCallback>& in_iFlpLocationBatchingCallback,
    bool* _aidl_return) {
  return Proxy::call<&Self::init>(*this, in_iFlpLocationBatchingCallback, _aidl_return);
}
::ndk::ScopedAStatus BpFlpLocationBatchingInterface::start(
    const IFlpLocationBatchingInterface::FlpOptions& in_flpOptions, bool* _aidl_return) {
  return Proxy::call<&Self::start>(*this, in_flpOptions, _aidl_return);
}
::ndk::ScopedAStatus BpFlpLocationBatchingInterface::stop(bool* _aidl_return) {
  return Proxy::call<&Self::stop>(*this, _aidl_return);
}

::ndk::ScopedAStatus IFlpLocationBatchingInterfaceDefault::cleanup() {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IFlpLocationBatchingInterfaceDefault::flush() {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IFlpLocationBatchingInterfaceDefault::getBatchSize(char16_t*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IFlpLocationBatchingInterfaceDefault::init(
    const std::shared_ptr<IFlpLocationBatchingCallback>&, bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IFlpLocationBatchingInterfaceDefault::start(
    const IFlpLocationBatchingInterface::FlpOptions&, bool*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IFlpLocationBatchingInterfaceDefault::stop(bool*) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
