#include "recorders_fences.h"

namespace zeld_test {

ndk::ScopedAStatus RecordingZeldGeofenceInterface::addGeofences(
    const std::vector<zeld::IZeldGeofenceInterface::GeofenceRequest>& a) {
  return recordCall("addGeofences", a);
}
ndk::ScopedAStatus RecordingZeldGeofenceInterface::addPolygonGeofences(
    const std::vector<zeld::IZeldGeofenceInterface::GeofencePolygonRequest>& a) {
  return recordCall("addPolygonGeofences", a);
}
ndk::ScopedAStatus RecordingZeldGeofenceInterface::getCurrentLocation() {
  return recordCall("getCurrentLocation");
}
ndk::ScopedAStatus RecordingZeldGeofenceInterface::getGeofenceSize() {
  return recordCall("getGeofenceSize");
}
ndk::ScopedAStatus RecordingZeldGeofenceInterface::getGeofenceStatus(int32_t a, int32_t* result) {
  return recordCallWithResult("getGeofenceStatus", result, a);
}
ndk::ScopedAStatus RecordingZeldGeofenceInterface::pauseGeofence(int32_t a) {
  return recordCall("pauseGeofence", a);
}
ndk::ScopedAStatus RecordingZeldGeofenceInterface::removeGeofences(const std::vector<int32_t>& a) {
  return recordCall("removeGeofences", a);
}
ndk::ScopedAStatus RecordingZeldGeofenceInterface::resumeGeofence(int32_t a, int32_t b) {
  return recordCall("resumeGeofence", a, b);
}
ndk::ScopedAStatus RecordingZeldGeofenceInterface::setGeofenceCallback(
    const std::shared_ptr<zeld::IZeldGeofenceCallback>& a) {
  callback.set(a);
  return recordCall("setGeofenceCallback", a);
}

ndk::ScopedAStatus RecordingZeldGeofenceCallback::geofenceAddResultCb(
    const std::vector<zeld::IZeldGeofenceCallback::GeofenceResult>& a) {
  return recordCall("geofenceAddResultCb", a);
}
ndk::ScopedAStatus RecordingZeldGeofenceCallback::geofenceRemoveResultCb(
    const std::vector<zeld::IZeldGeofenceCallback::GeofenceResult>& a) {
  return recordCall("geofenceRemoveResultCb", a);
}
ndk::ScopedAStatus RecordingZeldGeofenceCallback::gnssGeofencePauseCb(int32_t a, int32_t b) {
  return recordCall("gnssGeofencePauseCb", a, b);
}
ndk::ScopedAStatus RecordingZeldGeofenceCallback::gnssGeofenceResumeCb(int32_t a, int32_t b) {
  return recordCall("gnssGeofenceResumeCb", a, b);
}
ndk::ScopedAStatus RecordingZeldGeofenceCallback::gnssGeofenceStatusCb(
    int32_t a, const ::aidl::android::hardware::gnss::GnssLocation& b) {
  return recordCall("gnssGeofenceStatusCb", a, b);
}
ndk::ScopedAStatus RecordingZeldGeofenceCallback::gnssGeofenceTransitionCb(
    int32_t a, const ::aidl::android::hardware::gnss::GnssLocation& b, int32_t c, int64_t d) {
  return recordCall("gnssGeofenceTransitionCb", a, b, c, d);
}
ndk::ScopedAStatus RecordingZeldGeofenceCallback::onGetCurrentLocationCb(
    int32_t a, const ::aidl::android::hardware::gnss::GnssLocation& b, int64_t c, int64_t d) {
  return recordCall("onGetCurrentLocationCb", a, b, c, d);
}
ndk::ScopedAStatus RecordingZeldGeofenceCallback::onGetGeofenceSizeCb(
    const zeld::ZdGeofenceSize& a) {
  return recordCall("onGetGeofenceSizeCb", a);
}
ndk::ScopedAStatus RecordingZeldGeofenceCallback::onGpsIntervalChangeCb(const zeld::GpsConfig& a) {
  return recordCall("onGpsIntervalChangeCb", a);
}
ndk::ScopedAStatus RecordingZeldGeofenceCallback::setGeofenceChrDataCallback(int32_t a, int32_t b,
                                                                             const std::string& c) {
  return recordCall("setGeofenceChrDataCallback", a, b, c);
}

ndk::ScopedAStatus RecordingGeofenceInterface::addGeofences(
    const std::vector<zeld::IGeofenceInterface::GeofenceRequest>& a) {
  return recordCall("addGeofences", a);
}
ndk::ScopedAStatus RecordingGeofenceInterface::addPolygonGeofences(
    const std::vector<zeld::IGeofenceInterface::GeofencePolygonRequest>& a) {
  return recordCall("addPolygonGeofences", a);
}
ndk::ScopedAStatus RecordingGeofenceInterface::getGeofenceStatus(int32_t a, int32_t* result) {
  return recordCallWithResult("getGeofenceStatus", result, a);
}
ndk::ScopedAStatus RecordingGeofenceInterface::removeGeofences(const std::vector<int32_t>& a) {
  return recordCall("removeGeofences", a);
}
ndk::ScopedAStatus RecordingGeofenceInterface::setGeofenceCallback(
    const std::shared_ptr<zeld::IGeofenceCallback>& a) {
  callback.set(a);
  return recordCall("setGeofenceCallback", a);
}

ndk::ScopedAStatus RecordingGeofenceCallback::geofenceAddResultCb(
    const std::vector<zeld::IGeofenceCallback::GeofenceResult>& a) {
  return recordCall("geofenceAddResultCb", a);
}
ndk::ScopedAStatus RecordingGeofenceCallback::geofenceRemoveResultCb(
    const std::vector<zeld::IGeofenceCallback::GeofenceResult>& a) {
  return recordCall("geofenceRemoveResultCb", a);
}

ndk::ScopedAStatus RecordingCellFenceInterface::addCellFence(
    int32_t a, const std::vector<zeld::CellFenceAddData>& b) {
  return recordCall("addCellFence", a, b);
}
ndk::ScopedAStatus RecordingCellFenceInterface::cellTrajectorySwitch(
    zeld::ICellFenceInterface::CellFenceSwitchStatus a, bool* result) {
  return recordCallWithResult("cellTrajectorySwitch", result, a);
}
ndk::ScopedAStatus RecordingCellFenceInterface::getCellfenceSize() {
  return recordCall("getCellfenceSize");
}
ndk::ScopedAStatus RecordingCellFenceInterface::injectGnssFenceResult(
    const std::vector<zeld::CellFenceStatus>& a, bool* result) {
  return recordCallWithResult("injectGnssFenceResult", result, a);
}
ndk::ScopedAStatus RecordingCellFenceInterface::operCellFence(int32_t a,
                                                              const zeld::CellFenceDownData& b) {
  return recordCall("operCellFence", a, b);
}
ndk::ScopedAStatus RecordingCellFenceInterface::registerCellFenceCallback(
    const std::shared_ptr<zeld::ICellFenceCallback>& a) {
  callback.set(a);
  return recordCall("registerCellFenceCallback", a);
}
ndk::ScopedAStatus RecordingCellFenceInterface::requestTrajectory(bool* result) {
  return recordCallWithResult("requestTrajectory", result);
}

ndk::ScopedAStatus RecordingCellFenceCallback::onCellFenceChanged(
    const std::vector<zeld::CellFenceStatus>& a) {
  return recordCall("onCellFenceChanged", a);
}
ndk::ScopedAStatus RecordingCellFenceCallback::onCellTrajectoryChanged(
    const std::vector<zeld::CellTrajectoryData>& a) {
  return recordCall("onCellTrajectoryChanged", a);
}
ndk::ScopedAStatus RecordingCellFenceCallback::onCellfenceAdd(int32_t a, int32_t b) {
  return recordCall("onCellfenceAdd", a, b);
}
ndk::ScopedAStatus RecordingCellFenceCallback::onCellfenceOper(int32_t a, int32_t b) {
  return recordCall("onCellfenceOper", a, b);
}
ndk::ScopedAStatus RecordingCellFenceCallback::onGetCellfenceSizeCb(
    const zeld::ZdCellfenceSize& a) {
  return recordCall("onGetCellfenceSizeCb", a);
}

ndk::ScopedAStatus RecordingWififenceInterface::addWifiFence(
    int32_t a, const std::vector<zeld::IWififenceInterface::WifiFenceRequest>& b) {
  return recordCall("addWifiFence", a, b);
}
ndk::ScopedAStatus RecordingWififenceInterface::getWififenceSize() {
  return recordCall("getWififenceSize");
}
ndk::ScopedAStatus RecordingWififenceInterface::getWififenceState(int32_t a, int32_t* result) {
  return recordCallWithResult("getWififenceState", result, a);
}
ndk::ScopedAStatus RecordingWififenceInterface::pauseWififence(int32_t a,
                                                               const std::vector<int32_t>& b) {
  return recordCall("pauseWififence", a, b);
}
ndk::ScopedAStatus RecordingWififenceInterface::removeWififences(int32_t a,
                                                                 const std::vector<int32_t>& b) {
  return recordCall("removeWififences", a, b);
}
ndk::ScopedAStatus RecordingWififenceInterface::resumeWififence(int32_t a,
                                                                const std::vector<int32_t>& b) {
  return recordCall("resumeWififence", a, b);
}
ndk::ScopedAStatus RecordingWififenceInterface::setWififenceCallback(
    const std::shared_ptr<zeld::IWififenceCallback>& a) {
  callback.set(a);
  return recordCall("setWififenceCallback", a);
}

ndk::ScopedAStatus RecordingWififenceCallback::onGetWififenceSizeCb(
    const zeld::ZdWififenceSize& a) {
  return recordCall("onGetWififenceSizeCb", a);
}
ndk::ScopedAStatus RecordingWififenceCallback::onWififenceAddCb(int32_t a, int32_t b) {
  return recordCall("onWififenceAddCb", a, b);
}
ndk::ScopedAStatus RecordingWififenceCallback::onWififencePauseCb(int32_t a, int32_t b) {
  return recordCall("onWififencePauseCb", a, b);
}
ndk::ScopedAStatus RecordingWififenceCallback::onWififenceRemoveCb(int32_t a, int32_t b) {
  return recordCall("onWififenceRemoveCb", a, b);
}
ndk::ScopedAStatus RecordingWififenceCallback::onWififenceResumeCb(int32_t a, int32_t b) {
  return recordCall("onWififenceResumeCb", a, b);
}
ndk::ScopedAStatus RecordingWififenceCallback::onWififenceStatusCb(
    int32_t a, const ::aidl::android::hardware::gnss::GnssLocation& b) {
  return recordCall("onWififenceStatusCb", a, b);
}
ndk::ScopedAStatus RecordingWififenceCallback::onWififenceTransitionCb(
    int32_t a, const ::aidl::android::hardware::gnss::GnssLocation& b, int32_t c, int64_t d) {
  return recordCall("onWififenceTransitionCb", a, b, c, d);
}
ndk::ScopedAStatus RecordingWififenceCallback::onWifiFenceSimilarityRpt(
    const std::vector<zeld::WifiSimilarity>& a) {
  return recordCall("onWifiFenceSimilarityRpt", a);
}

ndk::ScopedAStatus RecordingGnssBatchingInterface::getBatchedLocation(int32_t a) {
  return recordCall("getBatchedLocation", a);
}
ndk::ScopedAStatus RecordingGnssBatchingInterface::injectLocation(
    const ::aidl::android::hardware::gnss::GnssLocation& a, bool* result) {
  return recordCallWithResult("injectLocation", result, a);
}
ndk::ScopedAStatus RecordingGnssBatchingInterface::sendGnssStatus(int32_t a) {
  return recordCall("sendGnssStatus", a);
}
ndk::ScopedAStatus RecordingGnssBatchingInterface::startBatching(
    int32_t a, const zeld::IGnssBatchingInterface::FlpBatchOpts& b, bool* result) {
  return recordCallWithResult("startBatching", result, a, b);
}
ndk::ScopedAStatus RecordingGnssBatchingInterface::stopBatching(int32_t a, bool* result) {
  return recordCallWithResult("stopBatching", result, a);
}
ndk::ScopedAStatus RecordingGnssBatchingInterface::updateBatchingOptions(
    int32_t a, const zeld::IGnssBatchingInterface::FlpBatchOpts& b, bool* result) {
  return recordCallWithResult("updateBatchingOptions", result, a, b);
}

ndk::ScopedAStatus RecordingFlpLocationBatchingInterface::cleanup() {
  return recordCall("cleanup");
}
ndk::ScopedAStatus RecordingFlpLocationBatchingInterface::flush() { return recordCall("flush"); }
ndk::ScopedAStatus RecordingFlpLocationBatchingInterface::getBatchSize(char16_t* result) {
  return recordCallWithResult("getBatchSize", result);
}
ndk::ScopedAStatus RecordingFlpLocationBatchingInterface::init(
    const std::shared_ptr<zeld::IFlpLocationBatchingCallback>& a, bool* result) {
  callback.set(a);
  return recordCallWithResult("init", result, a);
}
ndk::ScopedAStatus RecordingFlpLocationBatchingInterface::start(
    const zeld::IFlpLocationBatchingInterface::FlpOptions& a, bool* result) {
  return recordCallWithResult("start", result, a);
}
ndk::ScopedAStatus RecordingFlpLocationBatchingInterface::stop(bool* result) {
  return recordCallWithResult("stop", result);
}

ndk::ScopedAStatus RecordingFlpLocationBatchingCallback::flpLocationBatchCb(
    const std::vector<::aidl::android::hardware::gnss::GnssLocation>& a) {
  return recordCall("flpLocationBatchCb", a);
}

ndk::ScopedAStatus RecordingCellBatchingInterface::cellBatchingSwitch(
    const zeld::CellBatchingRequest& a, bool* result) {
  return recordCallWithResult("cellBatchingSwitch", result, a);
}
ndk::ScopedAStatus RecordingCellBatchingInterface::flushCellBatching(bool* result) {
  return recordCallWithResult("flushCellBatching", result);
}
ndk::ScopedAStatus RecordingCellBatchingInterface::registerCellBatchingCallback(
    const std::shared_ptr<zeld::ICellBatchingCallback>& a) {
  callback.set(a);
  return recordCall("registerCellBatchingCallback", a);
}

ndk::ScopedAStatus RecordingCellBatchingCallback::onCellBatchingChanged(
    const std::vector<zeld::CellTrajectoryData>& a) {
  return recordCall("onCellBatchingChanged", a);
}

}  // namespace zeld_test
