#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IOfflineDbInterface;
using bindings::kTwoWay;

// Declaration order, not alphabetical: sendOfflineDbErrorCode comes last.
constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(sendOfflineDb, kTwoWay), ZELD_METHOD(setOfflineDbCallback, kTwoWay),
                    ZELD_METHOD(sendOfflineDbErrorCode, kTwoWay));
using Proxy = bindings::Proxy<BpOfflineDbInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IOfflineDbInterface, BpOfflineDbInterface, BnOfflineDbInterface,
                       IOfflineDbInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpOfflineDbInterface::sendOfflineDb(const OfflineDb& in_offlineDb,
                                                         int32_t* _aidl_return) {
  return Proxy::call<&Self::sendOfflineDb>(*this, in_offlineDb, _aidl_return);
}
::ndk::ScopedAStatus BpOfflineDbInterface::setOfflineDbCallback(
    const std::shared_ptr<IOfflineDbCallback>& in_iOfflineDbCallback) {
  return Proxy::call<&Self::setOfflineDbCallback>(*this, in_iOfflineDbCallback);
}
::ndk::ScopedAStatus BpOfflineDbInterface::sendOfflineDbErrorCode(int32_t in_int1,
                                                                  int32_t in_int2) {
  return Proxy::call<&Self::sendOfflineDbErrorCode>(*this, in_int1, in_int2);
}

::ndk::ScopedAStatus IOfflineDbInterfaceDefault::sendOfflineDb(const OfflineDb&, int32_t*) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IOfflineDbInterfaceDefault::setOfflineDbCallback(
    const std::shared_ptr<IOfflineDbCallback>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IOfflineDbInterfaceDefault::sendOfflineDbErrorCode(int32_t, int32_t) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
