// A daemon for the cross-process tests: publishes a root service that records every call and
// reports it to the registered callback, and one local object of each of the 33 interfaces
// under "<descriptor>/default", whose recorded calls the root reports too.
#include "all_interfaces.h"
#include "fence_samples.h"

#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <cstdio>
#include <string>

namespace {

using namespace zeld_test;

// Reports each recorded call through setChrDataCallback(-1, 0, text); on registration it calls
// every callback method and reports each answer through setChrDataCallback(-2, 0, "name: status").
class DaemonLbs : public RecordingZeldLbs {
 public:
  DaemonLbs() {
    onCall([this](const std::string& call) { echo(call); });
  }

  // Reports `call` to the registered callback; the feature objects report theirs here too.
  void echo(const std::string& call) {
    std::shared_ptr<zeld::IZeldLbsCallback> target = currentCallback();
    if (target) (void)target->setChrDataCallback(-1, 0, reportOf(call));
  }

  ndk::ScopedAStatus registerLbsServiceCallback(
      const std::shared_ptr<zeld::IZeldLbsCallback>& cb) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      registered_ = cb;
    }
    if (cb) callEveryCallbackMethod(*cb);
    return RecordingZeldLbs::registerLbsServiceCallback(cb);
  }

 private:
  std::shared_ptr<zeld::IZeldLbsCallback> currentCallback() {
    std::lock_guard<std::mutex> lock(mutex_);
    return registered_;
  }

  static void report(zeld::IZeldLbsCallback& cb, const char* name,
                     const ndk::ScopedAStatus& status) {
    std::string text = std::string(name) + ": " +
                       (status.isOk() ? "ok" : std::to_string(status.getServiceSpecificError()));
    (void)cb.setChrDataCallback(-2, 0, text);
  }

  static void callEveryCallbackMethod(zeld::IZeldLbsCallback& cb) {
    zeld::FlpWifiInfo wifi;
    wifi.wifiInfos.resize(1);
    wifi.wifiInfos[0].value1 = {1, 2, 3, 4, 5, 6};
    wifi.value2 = 10;
    zeld::FlpCellInfo cell;
    cell.cellInfos.resize(2);
    cell.cellInfos[1].value5 = 0xFFFF;
    zeld::WlanScanInfo scan;
    scan.value1 = 3;
    scan.wlanApRequestLocInfo.lppeBitString3.value2 = "ap";
    report(cb, "arStatusCallback", cb.arStatusCallback(1LL << 40, 1, 2, 3));
    report(cb, "gpsStateCallback", cb.gpsStateCallback(4));
    report(cb, "onRequestNLPLocation", cb.onRequestNLPLocation({wifi}, {cell}));
    report(cb, "onSendExcept2Lbs", cb.onSendExcept2Lbs(5));
    report(cb, "quickTtffCommandCallback", cb.quickTtffCommandCallback(6));
    report(cb, "setChrDataCallback", cb.setChrDataCallback(7, 8, "chr"));
    report(cb, "wifiCommandCallback", cb.wifiCommandCallback(9));
    report(cb, "wlanScanCommandCallback", cb.wlanScanCommandCallback(10, scan));
  }

  std::mutex mutex_;
  std::shared_ptr<zeld::IZeldLbsCallback> registered_;
};

std::vector<std::shared_ptr<ndk::ICInterface>> gObjects;

template <typename T>
bool publish(const std::shared_ptr<T>& object, const char* descriptor) {
  gObjects.push_back(object);
  const std::string instance = std::string(descriptor) + "/default";
  return AServiceManager_addService(object->asBinder().get(), instance.c_str()) == STATUS_OK;
}

// A feature object that records its calls echoes them through the root; one that takes a
// callback answers each registration by calling every method of the new callback.
template <typename Local>
std::shared_ptr<Local> makeFeature(DaemonLbs& root) {
  auto object = ndk::SharedRefBase::make<Local>();
  if constexpr (std::is_base_of_v<CallLog, Local>) {
    object->onCall([&root](const std::string& call) { root.echo(call); });
  }
  // (The root is published apart and answers its own callback; aid_samples.h calls no root
  // callback, so the check below leaves the root's recorder out.)
  if constexpr (requires { callEveryMethod(*object->callback.get()); }) {
    object->callback.onRegistered([](const auto& callback) {
      if (callback) callEveryMethod(*callback);
    });
  }
  return object;
}

// Publishes a local object of every interface but the root.
template <typename... Bundle>
bool publishAll(DaemonLbs& root, ::testing::Types<Bundle...>*) {
  bool ok = true;
  ((ok = ok && (std::is_same_v<typename Bundle::I, zeld::IZeldLbs> ||
                publish(makeFeature<typename Bundle::Local>(root), Bundle::I::descriptor))),
   ...);
  return ok;
}

}  // namespace

int main() {
  ABinderProcess_setThreadPoolMaxThreadCount(4);
  auto root = ndk::SharedRefBase::make<DaemonLbs>();
  // The getters hand out the objects published under the feature interfaces' names; the root
  // lives as long as the process serves, so the objects may echo through it.
  bool ok = publishAll(*root, static_cast<AllInterfaces*>(nullptr));
  const char* features[] = {
      zeld::ICellBatchingInterface::descriptor,
      zeld::ICellFenceInterface::descriptor,
      zeld::IDiagnosticInterface::descriptor,
      zeld::IGnssEEData::descriptor,
      zeld::IFlpLocationBatchingInterface::descriptor,
      zeld::IZeldGeofenceInterface::descriptor,
      zeld::IZeldGnssInterface::descriptor,
      zeld::IGeofenceInterface::descriptor,
      zeld::IGnssBatchingInterface::descriptor,
      zeld::IInterferenceWeakInterface::descriptor,
      zeld::IMMInterface::descriptor,
      zeld::IOfflineDbInterface::descriptor,
      zeld::IPDRInterface::descriptor,
      zeld::IRemoteVehicleInterface::descriptor,
      zeld::ISDMInterface::descriptor,
      zeld::IWififenceInterface::descriptor,
  };
  for (size_t i = 0; i < 16; ++i) {
    root->features[i] = ndk::SpAIBinder(
        AServiceManager_checkService((std::string(features[i]) + "/default").c_str()));
    ok = ok && root->features[i].get() != nullptr;
  }
  ok = ok && publish(root, zeld::IZeldLbs::descriptor);
  if (!ok) {
    std::fprintf(stderr, "zeld_test_daemon: could not publish\n");
    return 1;
  }
  ABinderProcess_joinThreadPool();
  return 0;
}
