// A daemon as it is written for a device: it includes the stub header BnZeldLbs.h and the
// callback's proxy header BpZeldLbsCallback.h, publishes IZeldLbs/default and serves calls.
// When a client registers its callback, the daemon calls it back before answering.
#include <aidl/vendor/tavlo/hardware/zeld/BnZeldLbs.h>
#include <aidl/vendor/tavlo/hardware/zeld/BpZeldLbsCallback.h>

#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <cstdio>
#include <memory>
#include <string>

namespace zeld = aidl::vendor::tavlo::hardware::zeld;
using ndk::ScopedAStatus;

class Lbs : public zeld::BnZeldLbs {
 public:
  static constexpr int32_t kAbility = 42;
  static constexpr int32_t kGpsState = 7;

  ScopedAStatus registerLbsServiceCallback(
      const std::shared_ptr<zeld::IZeldLbsCallback>& callback) override {
    // A callback from another process arrives as its proxy.
    if (!std::dynamic_pointer_cast<zeld::BpZeldLbsCallback>(callback)) {
      return ScopedAStatus::fromServiceSpecificError(1);
    }
    return callback->gpsStateCallback(kGpsState);
  }
  ScopedAStatus getSupportAblity(int32_t* ability) override {
    *ability = kAbility;
    return ScopedAStatus::ok();
  }

  // The rest of the interface answers ok and does nothing.
  ScopedAStatus cleanUpCorvane(zeld::CorvaneStatus) override { return ok(); }
  ScopedAStatus getCellBatchingInterface(std::shared_ptr<zeld::ICellBatchingInterface>*) override {
    return ok();
  }
  ScopedAStatus getCellFenceInterface(std::shared_ptr<zeld::ICellFenceInterface>*) override {
    return ok();
  }
  ScopedAStatus getDiagnosticInterface(std::shared_ptr<zeld::IDiagnosticInterface>*) override {
    return ok();
  }
  ScopedAStatus getExtensionEEData(std::shared_ptr<zeld::IGnssEEData>*) override { return ok(); }
  ScopedAStatus getFlpLocationBatchingInterface(
      std::shared_ptr<zeld::IFlpLocationBatchingInterface>*) override {
    return ok();
  }
  ScopedAStatus getZeldGeofenceInterface(std::shared_ptr<zeld::IZeldGeofenceInterface>*) override {
    return ok();
  }
  ScopedAStatus getZeldGnssInterface(std::shared_ptr<zeld::IZeldGnssInterface>*) override {
    return ok();
  }
  ScopedAStatus getGeofenceInterface(std::shared_ptr<zeld::IGeofenceInterface>*) override {
    return ok();
  }
  ScopedAStatus getGnssBatchingInterface(std::shared_ptr<zeld::IGnssBatchingInterface>*) override {
    return ok();
  }
  ScopedAStatus getInterferenceWeakInterface(
      std::shared_ptr<zeld::IInterferenceWeakInterface>*) override {
    return ok();
  }
  ScopedAStatus getMMInterface(std::shared_ptr<zeld::IMMInterface>*) override { return ok(); }
  ScopedAStatus getOfflineDbInterface(std::shared_ptr<zeld::IOfflineDbInterface>*) override {
    return ok();
  }
  ScopedAStatus getPDRInterface(std::shared_ptr<zeld::IPDRInterface>*) override { return ok(); }
  ScopedAStatus getRemoteVehicleInterface(
      std::shared_ptr<zeld::IRemoteVehicleInterface>*) override {
    return ok();
  }
  ScopedAStatus getSDMInterface(std::shared_ptr<zeld::ISDMInterface>*) override { return ok(); }
  ScopedAStatus getWififenceInterface(std::shared_ptr<zeld::IWififenceInterface>*) override {
    return ok();
  }
  ScopedAStatus injectLocation(int32_t,
                               const aidl::android::hardware::gnss::GnssLocation&) override {
    return ok();
  }
  ScopedAStatus sendBatteryState(int32_t) override { return ok(); }
  ScopedAStatus sendCityCode(int32_t) override { return ok(); }
  ScopedAStatus sendHDGnssMode(int32_t) override { return ok(); }
  ScopedAStatus sendHereWifiLocation(const zeld::NlpLocation&) override { return ok(); }
  ScopedAStatus sendVetraDynamicConfig(int32_t, int32_t, int32_t, int32_t) override { return ok(); }
  ScopedAStatus sendVetraExtraInfo(int32_t, const std::vector<int32_t>&) override { return ok(); }
  ScopedAStatus sendKtNLPLocation(
      const std::vector<aidl::android::hardware::gnss::GnssLocation>&) override {
    return ok();
  }
  ScopedAStatus sendKtNLPStatus(const std::vector<int32_t>&) override { return ok(); }
  ScopedAStatus sendLocationSourceStatus(int32_t, int32_t) override { return ok(); }
  ScopedAStatus sendMapMatchingResult(int64_t, double, double, double, int32_t, bool*) override {
    return ok();
  }
  ScopedAStatus sendMapNavigatingState(int32_t) override { return ok(); }
  ScopedAStatus sendMccCode(int32_t) override { return ok(); }
  ScopedAStatus sendNetworkRoamingState(int32_t) override { return ok(); }
  ScopedAStatus sendQuickTtffLocation(int32_t, const zeld::NlpLocation&) override { return ok(); }
  ScopedAStatus sendScreenState(int32_t) override { return ok(); }
  ScopedAStatus sendWlanApLocationInfo(const std::vector<zeld::WlanApLocationInfo>&) override {
    return ok();
  }

 private:
  static ScopedAStatus ok() { return ScopedAStatus::ok(); }
};

int main() {
  auto lbs = ndk::SharedRefBase::make<Lbs>();
  const std::string instance = std::string(zeld::IZeldLbs::descriptor) + "/default";
  if (AServiceManager_addService(lbs->asBinder().get(), instance.c_str()) != STATUS_OK) {
    std::fprintf(stderr, "device_daemon: cannot publish %s\n", instance.c_str());
    return 1;
  }
  ABinderProcess_setThreadPoolMaxThreadCount(2);
  ABinderProcess_joinThreadPool();
  return 0;
}
