// A client as it is written for a device: it includes the proxy header BpZeldLbs.h and the
// callback's stub header BnZeldLbsCallback.h, finds the daemon's IZeldLbs/default, registers a
// callback (which the daemon calls back inside the call) and asks for a value.
// Prints "BpZeldLbs <ability> <gps state>" on success.
#include <aidl/vendor/tavlo/hardware/zeld/BnZeldLbsCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/BpZeldLbs.h>

#include <android/binder_manager.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

namespace zeld = aidl::vendor::tavlo::hardware::zeld;
using ndk::ScopedAStatus;

class Callback : public zeld::BnZeldLbsCallback {
 public:
  std::atomic<int32_t> gpsState{-1};

  ScopedAStatus gpsStateCallback(int32_t state) override {
    gpsState = state;
    return ScopedAStatus::ok();
  }
  ScopedAStatus arStatusCallback(int64_t, int32_t, int32_t, int32_t) override { return ok(); }
  ScopedAStatus onRequestNLPLocation(const std::vector<zeld::FlpWifiInfo>&,
                                     const std::vector<zeld::FlpCellInfo>&) override {
    return ok();
  }
  ScopedAStatus onSendExcept2Lbs(int32_t) override { return ok(); }
  ScopedAStatus quickTtffCommandCallback(int32_t) override { return ok(); }
  ScopedAStatus setChrDataCallback(int32_t, int32_t, const std::string&) override { return ok(); }
  ScopedAStatus wifiCommandCallback(int32_t) override { return ok(); }
  ScopedAStatus wlanScanCommandCallback(int32_t, const zeld::WlanScanInfo&) override {
    return ok();
  }

 private:
  static ScopedAStatus ok() { return ScopedAStatus::ok(); }
};

int main() {
  const std::string instance = std::string(zeld::IZeldLbs::descriptor) + "/default";
  ndk::SpAIBinder binder(AServiceManager_getService(instance.c_str()));
  std::shared_ptr<zeld::IZeldLbs> lbs = zeld::IZeldLbs::fromBinder(binder);
  auto proxy = std::dynamic_pointer_cast<zeld::BpZeldLbs>(lbs);
  if (!proxy) {
    std::fprintf(stderr, "device_client: no remote %s\n", instance.c_str());
    return 1;
  }
  auto callback = ndk::SharedRefBase::make<Callback>();
  int32_t ability = 0;
  if (!proxy->registerLbsServiceCallback(callback).isOk() ||
      !proxy->getSupportAblity(&ability).isOk()) {
    std::fprintf(stderr, "device_client: a call failed\n");
    return 1;
  }
  std::printf("BpZeldLbs %d %d\n", ability, callback->gpsState.load());
  return 0;
}
