#include "recording_impls.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>

namespace zeld_test {

namespace bindings = zeld::bindings;

void CallLog::record(std::string call) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
    hook = hook_;
  }
  changed_.notify_all();
  if (hook) hook(call);
}
bool CallLog::waitFor(const std::string& prefix, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    for (const std::string& call : calls_) {
      if (call.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
  });
}
std::vector<std::string> CallLog::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}
std::string CallLog::last() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_.empty() ? std::string() : calls_.back();
}
void CallLog::answerWith(std::function<ndk::ScopedAStatus()> status) {
  std::lock_guard<std::mutex> lock(mutex_);
  status_ = std::move(status);
}
ndk::ScopedAStatus CallLog::answer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_ ? status_() : ndk::ScopedAStatus::ok();
}
void CallLog::onCall(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  hook_ = std::move(hook);
}

// ---------------------------------------------------------------------------------------------

namespace {
// Getter `index` (0 for code 2) answers the reference the test put in `features`.
template <typename I>
ndk::ScopedAStatus answerFeature(RecordingLbs& self, const char* name, size_t index,
                                 std::shared_ptr<I>* out) {
  self.record(describeCall(name));
  ndk::ScopedAStatus status = self.answer();
  if (status.isOk()) *out = I::fromBinder(self.features[index]);
  return status;
}
}  // namespace

#define ZELD_TEST_GETTER(method, I, index)                                 \
  ndk::ScopedAStatus RecordingLbs::method(std::shared_ptr<zeld::I>* out) { \
    return answerFeature(*this, #method, index, out);                      \
  }
ZELD_TEST_GETTER(getCellBatchingInterface, ICellBatchingInterface, 0)
ZELD_TEST_GETTER(getCellFenceInterface, ICellFenceInterface, 1)
ZELD_TEST_GETTER(getDiagnosticInterface, IDiagnosticInterface, 2)
ZELD_TEST_GETTER(getExtensionEEData, IGnssEEData, 3)
ZELD_TEST_GETTER(getFlpLocationBatchingInterface, IFlpLocationBatchingInterface, 4)
ZELD_TEST_GETTER(getZeldGeofenceInterface, IZeldGeofenceInterface, 5)
ZELD_TEST_GETTER(getZeldGnssInterface, IZeldGnssInterface, 6)
ZELD_TEST_GETTER(getGeofenceInterface, IGeofenceInterface, 7)
ZELD_TEST_GETTER(getGnssBatchingInterface, IGnssBatchingInterface, 8)
ZELD_TEST_GETTER(getInterferenceWeakInterface, IInterferenceWeakInterface, 9)
ZELD_TEST_GETTER(getMMInterface, IMMInterface, 10)
ZELD_TEST_GETTER(getOfflineDbInterface, IOfflineDbInterface, 11)
ZELD_TEST_GETTER(getPDRInterface, IPDRInterface, 12)
ZELD_TEST_GETTER(getRemoteVehicleInterface, IRemoteVehicleInterface, 13)
ZELD_TEST_GETTER(getSDMInterface, ISDMInterface, 14)
ZELD_TEST_GETTER(getWififenceInterface, IWififenceInterface, 15)
#undef ZELD_TEST_GETTER

#define ZELD_TEST_RECORD(...)        \
  record(describeCall(__VA_ARGS__)); \
  return answer()

ndk::ScopedAStatus RecordingLbs::cleanUpCorvane(zeld::CorvaneStatus a) {
  ZELD_TEST_RECORD("cleanUpCorvane", a);
}
ndk::ScopedAStatus RecordingLbs::injectLocation(
    int32_t a, const ::aidl::android::hardware::gnss::GnssLocation& b) {
  ZELD_TEST_RECORD("injectLocation", a, b);
}
ndk::ScopedAStatus RecordingLbs::registerLbsServiceCallback(
    const std::shared_ptr<zeld::IZeldLbsCallback>& a) {
  callback = a;
  ZELD_TEST_RECORD("registerLbsServiceCallback", a);
}
ndk::ScopedAStatus RecordingLbs::sendBatteryState(int32_t a) {
  ZELD_TEST_RECORD("sendBatteryState", a);
}
ndk::ScopedAStatus RecordingLbs::sendCityCode(int32_t a) { ZELD_TEST_RECORD("sendCityCode", a); }
ndk::ScopedAStatus RecordingLbs::sendHDGnssMode(int32_t a) {
  ZELD_TEST_RECORD("sendHDGnssMode", a);
}
ndk::ScopedAStatus RecordingLbs::sendHereWifiLocation(const zeld::NlpLocation& a) {
  ZELD_TEST_RECORD("sendHereWifiLocation", a);
}
ndk::ScopedAStatus RecordingLbs::sendVetraDynamicConfig(int32_t a, int32_t b, int32_t c,
                                                        int32_t d) {
  ZELD_TEST_RECORD("sendVetraDynamicConfig", a, b, c, d);
}
ndk::ScopedAStatus RecordingLbs::sendVetraExtraInfo(int32_t a, const std::vector<int32_t>& b) {
  ZELD_TEST_RECORD("sendVetraExtraInfo", a, b);
}
ndk::ScopedAStatus RecordingLbs::sendKtNLPLocation(
    const std::vector<::aidl::android::hardware::gnss::GnssLocation>& a) {
  ZELD_TEST_RECORD("sendKtNLPLocation", a);
}
ndk::ScopedAStatus RecordingLbs::sendKtNLPStatus(const std::vector<int32_t>& a) {
  ZELD_TEST_RECORD("sendKtNLPStatus", a);
}
ndk::ScopedAStatus RecordingLbs::sendLocationSourceStatus(int32_t a, int32_t b) {
  ZELD_TEST_RECORD("sendLocationSourceStatus", a, b);
}
ndk::ScopedAStatus RecordingLbs::sendMapMatchingResult(int64_t a, double b, double c, double d,
                                                       int32_t e, bool* out) {
  record(describeCall("sendMapMatchingResult", a, b, c, d, e));
  if (setMapMatchingAnswer) *out = mapMatchingAnswer;
  return answer();
}
ndk::ScopedAStatus RecordingLbs::sendMapNavigatingState(int32_t a) {
  ZELD_TEST_RECORD("sendMapNavigatingState", a);
}
ndk::ScopedAStatus RecordingLbs::sendMccCode(int32_t a) { ZELD_TEST_RECORD("sendMccCode", a); }
ndk::ScopedAStatus RecordingLbs::sendNetworkRoamingState(int32_t a) {
  ZELD_TEST_RECORD("sendNetworkRoamingState", a);
}
ndk::ScopedAStatus RecordingLbs::sendQuickTtffLocation(int32_t a, const zeld::NlpLocation& b) {
  ZELD_TEST_RECORD("sendQuickTtffLocation", a, b);
}
ndk::ScopedAStatus RecordingLbs::sendScreenState(int32_t a) {
  ZELD_TEST_RECORD("sendScreenState", a);
}
ndk::ScopedAStatus RecordingLbs::sendWlanApLocationInfo(
    const std::vector<zeld::WlanApLocationInfo>& a) {
  ZELD_TEST_RECORD("sendWlanApLocationInfo", a);
}
ndk::ScopedAStatus RecordingLbs::getSupportAblity(int32_t* out) {
  record(describeCall("getSupportAblity"));
  if (setSupportAnswer) *out = supportAnswer;
  return answer();
}

ndk::ScopedAStatus RecordingLbsCallback::arStatusCallback(int64_t a, int32_t b, int32_t c,
                                                          int32_t d) {
  ZELD_TEST_RECORD("arStatusCallback", a, b, c, d);
}
ndk::ScopedAStatus RecordingLbsCallback::gpsStateCallback(int32_t a) {
  ZELD_TEST_RECORD("gpsStateCallback", a);
}
ndk::ScopedAStatus RecordingLbsCallback::onRequestNLPLocation(
    const std::vector<zeld::FlpWifiInfo>& a, const std::vector<zeld::FlpCellInfo>& b) {
  ZELD_TEST_RECORD("onRequestNLPLocation", a, b);
}
ndk::ScopedAStatus RecordingLbsCallback::onSendExcept2Lbs(int32_t a) {
  ZELD_TEST_RECORD("onSendExcept2Lbs", a);
}
ndk::ScopedAStatus RecordingLbsCallback::quickTtffCommandCallback(int32_t a) {
  ZELD_TEST_RECORD("quickTtffCommandCallback", a);
}
ndk::ScopedAStatus RecordingLbsCallback::setChrDataCallback(int32_t a, int32_t b,
                                                            const std::string& c) {
  ZELD_TEST_RECORD("setChrDataCallback", a, b, c);
}
ndk::ScopedAStatus RecordingLbsCallback::wifiCommandCallback(int32_t a) {
  ZELD_TEST_RECORD("wifiCommandCallback", a);
}
ndk::ScopedAStatus RecordingLbsCallback::wlanScanCommandCallback(int32_t a,
                                                                 const zeld::WlanScanInfo& b) {
  ZELD_TEST_RECORD("wlanScanCommandCallback", a, b);
}
#undef ZELD_TEST_RECORD

}  // namespace zeld_test
