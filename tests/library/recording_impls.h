// Implementations of the root interfaces for tests: each call is recorded as text
// ("name(arg, arg)") and answered with a status and result the test chooses.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbsCallback.h>

#include "bindings/text.h"

#include <any>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zeld_test {

namespace zeld = aidl::vendor::tavlo::hardware::zeld;

// "name(arg, arg)", each argument in the bindings' text form.
template <typename... A>
std::string describeCall(const char* name, const A&... args) {
  std::string out = name;
  out += '(';
  [[maybe_unused]] bool first = true;
  ((out += first ? "" : ", ", first = false, out += zeld::bindings::toText(args)), ...);
  out += ')';
  return out;
}

// What every recorded call shares: the log and the answer. A recording implementation of any
// interface derives from its Bn class and from CallLog, and each method is one line:
//   ndk::ScopedAStatus pause(int32_t a) override { return recordCall("pause", a); }
//   ndk::ScopedAStatus size(int32_t* r) override { return recordCallWithResult("size", r); }
class CallLog {
 public:
  // Records `name(args...)` and answers the status chosen with answerWith (ok by default).
  template <typename... A>
  ndk::ScopedAStatus recordCall(const char* name, const A&... args) {
    record(describeCall(name, args...));
    return answer();
  }
  // The same for a method with a result: on an ok answer, writes the value chosen with
  // setResult(name, ...) if there is one, and otherwise leaves the result untouched.
  template <typename R, typename... A>
  ndk::ScopedAStatus recordCallWithResult(const char* name, R* result, const A&... args) {
    ndk::ScopedAStatus status = recordCall(name, args...);
    if (status.isOk()) {
      std::lock_guard<std::mutex> lock(mutex_);
      auto chosen = results_.find(name);
      if (chosen != results_.end()) *result = std::any_cast<R>(chosen->second);
    }
    return status;
  }
  // The result that method `name` answers from now on.
  template <typename R>
  void setResult(const std::string& name, R value) {
    std::lock_guard<std::mutex> lock(mutex_);
    results_[name] = std::move(value);
  }

  void record(std::string call);
  std::vector<std::string> calls() const;
  std::string last() const;
  // Status returned by every method from now on (ok by default).
  void answerWith(std::function<ndk::ScopedAStatus()> status);
  ndk::ScopedAStatus answer() const;
  // Called after each recorded call, outside the log's lock.
  void onCall(std::function<void(const std::string&)> hook);
  // Waits until a call whose text starts with `prefix` has been recorded; false after `timeout`.
  bool waitFor(const std::string& prefix,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> calls_;
  std::map<std::string, std::any> results_;
  std::function<ndk::ScopedAStatus()> status_;
  std::function<void(const std::string&)> hook_;
};

// The callback a feature object was handed last. A hook set with onRegistered (the test daemon's,
// which answers with sample callbacks) runs on each registration, outside the lock.
template <typename Callback>
class RegisteredCallback {
 public:
  using Hook = std::function<void(const std::shared_ptr<Callback>&)>;

  void set(const std::shared_ptr<Callback>& callback) {
    Hook hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      callback_ = callback;
      hook = hook_;
    }
    if (hook) hook(callback);
  }
  std::shared_ptr<Callback> get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callback_;
  }
  void onRegistered(Hook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<Callback> callback_;
  Hook hook_;
};

class RecordingLbs : public zeld::BnZeldLbs, public CallLog {
 public:
  // Results handed out: getters answer these references, the two value methods these values.
  std::vector<ndk::SpAIBinder> features = std::vector<ndk::SpAIBinder>(16);
  bool mapMatchingAnswer = false;
  bool setMapMatchingAnswer = false;
  int32_t supportAnswer = 0;
  bool setSupportAnswer = false;
  std::shared_ptr<zeld::IZeldLbsCallback> callback;

  ndk::ScopedAStatus cleanUpCorvane(zeld::CorvaneStatus in_corvaneStatus) override;
  ndk::ScopedAStatus getCellBatchingInterface(
      std::shared_ptr<zeld::ICellBatchingInterface>* _aidl_return) override;
  ndk::ScopedAStatus getCellFenceInterface(
      std::shared_ptr<zeld::ICellFenceInterface>* _aidl_return) override;
  ndk::ScopedAStatus getDiagnosticInterface(
      std::shared_ptr<zeld::IDiagnosticInterface>* _aidl_return) override;
  ndk::ScopedAStatus getExtensionEEData(std::shared_ptr<zeld::IGnssEEData>* _aidl_return) override;
  ndk::ScopedAStatus getFlpLocationBatchingInterface(
      std::shared_ptr<zeld::IFlpLocationBatchingInterface>* _aidl_return) override;
  ndk::ScopedAStatus getZeldGeofenceInterface(
      std::shared_ptr<zeld::IZeldGeofenceInterface>* _aidl_return) override;
  ndk::ScopedAStatus getZeldGnssInterface(
      std::shared_ptr<zeld::IZeldGnssInterface>* _aidl_return) override;
  ndk::ScopedAStatus getGeofenceInterface(
      std::shared_ptr<zeld::IGeofenceInterface>* _aidl_return) override;
  ndk::ScopedAStatus getGnssBatchingInterface(
      std::shared_ptr<zeld::IGnssBatchingInterface>* _aidl_return) override;
  ndk::ScopedAStatus getInterferenceWeakInterface(
      std::shared_ptr<zeld::IInterferenceWeakInterface>* _aidl_return) override;
  ndk::ScopedAStatus getMMInterface(std::shared_ptr<zeld::IMMInterface>* _aidl_return) override;
  ndk::ScopedAStatus getOfflineDbInterface(
      std::shared_ptr<zeld::IOfflineDbInterface>* _aidl_return) override;
  ndk::ScopedAStatus getPDRInterface(std::shared_ptr<zeld::IPDRInterface>* _aidl_return) override;
  ndk::ScopedAStatus getRemoteVehicleInterface(
      std::shared_ptr<zeld::IRemoteVehicleInterface>* _aidl_return) override;
  ndk::ScopedAStatus getSDMInterface(std::shared_ptr<zeld::ISDMInterface>* _aidl_return) override;
  ndk::ScopedAStatus getWififenceInterface(
      std::shared_ptr<zeld::IWififenceInterface>* _aidl_return) override;
  ndk::ScopedAStatus injectLocation(
      int32_t in_int1,
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) override;
  ndk::ScopedAStatus registerLbsServiceCallback(
      const std::shared_ptr<zeld::IZeldLbsCallback>& in_iZeldLbsCallback) override;
  ndk::ScopedAStatus sendBatteryState(int32_t in_int) override;
  ndk::ScopedAStatus sendCityCode(int32_t in_int) override;
  ndk::ScopedAStatus sendHDGnssMode(int32_t in_int) override;
  ndk::ScopedAStatus sendHereWifiLocation(const zeld::NlpLocation& in_nlpLocation) override;
  ndk::ScopedAStatus sendVetraDynamicConfig(int32_t in_int1, int32_t in_int2, int32_t in_int3,
                                            int32_t in_int4) override;
  ndk::ScopedAStatus sendVetraExtraInfo(int32_t in_int1,
                                        const std::vector<int32_t>& in_int2) override;
  ndk::ScopedAStatus sendKtNLPLocation(
      const std::vector<::aidl::android::hardware::gnss::GnssLocation>& in_gnssLocation) override;
  ndk::ScopedAStatus sendKtNLPStatus(const std::vector<int32_t>& in_int) override;
  ndk::ScopedAStatus sendLocationSourceStatus(int32_t in_int1, int32_t in_int2) override;
  ndk::ScopedAStatus sendMapMatchingResult(int64_t in_long1, double in_double2, double in_double3,
                                           double in_double4, int32_t in_int5,
                                           bool* _aidl_return) override;
  ndk::ScopedAStatus sendMapNavigatingState(int32_t in_int) override;
  ndk::ScopedAStatus sendMccCode(int32_t in_int) override;
  ndk::ScopedAStatus sendNetworkRoamingState(int32_t in_int) override;
  ndk::ScopedAStatus sendQuickTtffLocation(int32_t in_int1,
                                           const zeld::NlpLocation& in_nlpLocation2) override;
  ndk::ScopedAStatus sendScreenState(int32_t in_int) override;
  ndk::ScopedAStatus sendWlanApLocationInfo(
      const std::vector<zeld::WlanApLocationInfo>& in_wlanApLocationInfo) override;
  ndk::ScopedAStatus getSupportAblity(int32_t* _aidl_return) override;
};

class RecordingLbsCallback : public zeld::BnZeldLbsCallback, public CallLog {
 public:
  ndk::ScopedAStatus arStatusCallback(int64_t in_long1, int32_t in_int2, int32_t in_int3,
                                      int32_t in_int4) override;
  ndk::ScopedAStatus gpsStateCallback(int32_t in_int) override;
  ndk::ScopedAStatus onRequestNLPLocation(
      const std::vector<zeld::FlpWifiInfo>& in_flpWifiInfo1,
      const std::vector<zeld::FlpCellInfo>& in_flpCellInfo2) override;
  ndk::ScopedAStatus onSendExcept2Lbs(int32_t in_int) override;
  ndk::ScopedAStatus quickTtffCommandCallback(int32_t in_int) override;
  ndk::ScopedAStatus setChrDataCallback(int32_t in_int1, int32_t in_int2,
                                        const std::string& in_string3) override;
  ndk::ScopedAStatus wifiCommandCallback(int32_t in_int) override;
  ndk::ScopedAStatus wlanScanCommandCallback(int32_t in_int1,
                                             const zeld::WlanScanInfo& in_wlanScanInfo2) override;
};

}  // namespace zeld_test
