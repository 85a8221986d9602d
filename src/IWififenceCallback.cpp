#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IWififenceCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(
    ZELD_METHOD(onGetWififenceSizeCb, kOneway), ZELD_METHOD(onWififenceAddCb, kOneway),
    ZELD_METHOD(onWififencePauseCb, kOneway), ZELD_METHOD(onWififenceRemoveCb, kOneway),
    ZELD_METHOD(onWififenceResumeCb, kOneway), ZELD_METHOD(onWififenceStatusCb, kOneway),
    ZELD_METHOD(onWififenceTransitionCb, kOneway), ZELD_METHOD(onWifiFenceSimilarityRpt, kOneway));
using Proxy = bindings::Proxy<BpWififenceCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IWififenceCallback, BpWififenceCallback, BnWififenceCallback,
                       IWififenceCallbackDefault, kMethods)

::ndk::ScopedAStatus BpWififenceCallback::onGetWififenceSizeCb(
    const ZdWififenceSize& in_zdWififenceSize) {
  return Proxy::call<&Self::onGetWififenceSizeCb>(*this, in_zdWififenceSize);
}
::ndk::ScopedAStatus BpWififenceCallback::onWififenceAddCb(int32_t in_int1, int32_t in_int2) {
  return Proxy::call<&Self::onWififenceAddCb>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpWififenceCallback::onWififencePauseCb(int32_t in_int1, int32_t in_int2) {
  return Proxy::call<&Self::onWififencePauseCb>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpWififenceCallback::onWififenceRemoveCb(int32_t in_int1, int32_t in_int2) {
  return Proxy::call<&Self::onWififenceRemoveCb>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpWififenceCallback::onWififenceResumeCb(int32_t in_int1, int32_t in_int2) {
  return Proxy::call<&Self::onWififenceResumeCb>(*this, in_int1, in_int2);
}
::ndk::ScopedAStatus BpWififenceCallback::onWififenceStatusCb(
    int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) {
  return Proxy::call<&Self::onWififenceStatusCb>(*this, in_int1, in_gnssLocation2);
}
::ndk::ScopedAStatus BpWififenceCallback::onWififenceTransitionCb(
    int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
    int32_t in_int3, int64_t in_long4) {
  return Proxy::call<&Self::onWififenceTransitionCb>(*this, in_int1, in_gnssLocation2, in_int3,
                                                     in_long4);
}
::ndk::ScopedAStatus BpWififenceCallback::onWifiFenceSimilarityRpt(
    const std::vector<WifiSimilarity>& in_wifiSimilarity) {
  return Proxy::call<&Self::onWifiFenceSimilarityRpt>(*this, in_wifiSimilarity);
}

::ndk::ScopedAStatus IWififenceCallbackDefault::onGetWififenceSizeCb(const ZdWififenceSize&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceCallbackDefault::onWififenceAddCb(int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceCallbackDefault::onWififencePauseCb(int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceCallbackDefault::onWififenceRemoveCb(int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceCallbackDefault::onWififenceResumeCb(int32_t, int32_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceCallbackDefault::onWififenceStatusCb(
    int32_t, const ::aidl::android::hardware::gnss::GnssLocation&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceCallbackDefault::onWififenceTransitionCb(
    int32_t, const ::aidl::android::hardware::gnss::GnssLocation&, int32_t, int64_t) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IWififenceCallbackDefault::onWifiFenceSimilarityRpt(
    const std::vector<WifiSimilarity>&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
