#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IOfflineDbCallback;
using bindings::kOneway;

constexpr auto kMethods =
    std::make_tuple(ZELD_METHOD(onRequestCellDb, kOneway), ZELD_METHOD(onRequestWifiDb, kOneway));
using Proxy = bindings::Proxy<BpOfflineDbCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IOfflineDbCallback, BpOfflineDbCallback, BnOfflineDbCallback,
                       IOfflineDbCallbackDefault, kMethods)

::ndk::ScopedAStatus BpOfflineDbCallback::onRequestCellDb(const RequestCellDb& in_requestCellDb) {
  return Proxy::call<&Self::onRequestCellDb>(*this, in_requestCellDb);
}
::ndk::ScopedAStatus BpOfflineDbCallback::onRequestWifiDb(const RequestWifiDb& in_requestWifiDb) {
  return Proxy::call<&Self::onRequestWifiDb>(*this, in_requestWifiDb);
}

::ndk::ScopedAStatus IOfflineDbCallbackDefault::onRequestCellDb(const RequestCellDb&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IOfflineDbCallbackDefault::onRequestWifiDb(const RequestWifiDb&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
