// A daemon for the cross-process tests: publishes a root service that records every call and
// reports it to the registered callback, and one local object of each of the 33 interfaces
// under "<descriptor>/default", whose recorded calls the root reports too.
#include "all_interfaces.h"

#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <cstdio>
#include <string>

namespace {

using namespace zeld_test;

// Reports each recorded call through setChrDataCallback(-1, 0, text); on registration it calls
// every callback method and reports each answer through setChrDataCallback(-2, 0, "name: status").
class DaemonLbs : public RecordingLbs {
 public:
  DaemonLbs() {
    onCall([this](const std::string& call) { reportCall(call); });
  }

  // Tells the registered callback of a call recorded here or by a feature object.
  void reportCall(const std::string& call) {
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
    return RecordingLbs::registerLbsServiceCallback(cb);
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

// Feature objects that keep the callback they are handed, which the daemon then calls back.
template <typename Local, typename = void>
struct CallsBack : std::false_type {};
template <typename Local>
struct CallsBack<Local,
                 std::void_t<decltype(callEveryMethod(*std::declval<Local&>().callback.get()))>>
    : std::true_type {};

// A recording object reports its calls through the root; handed a callback (by a method whose
// name ends in "Callback"), it calls every method of that callback.
template <typename Local>
void serve(Local* object, DaemonLbs* root) {
  if constexpr (std::is_base_of_v<CallLog, Local>) {
    object->onCall([object, root](const std::string& call) {
      root->reportCall(call);
      if constexpr (CallsBack<Local>::value) {
        const std::string name = call.substr(0, call.find('('));
        const std::string suffix = "Callback";
        const bool registers =
            name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (auto callback = object->callback.get(); registers && callback) {
          callEveryMethod(*callback);
        }
      }
    });
  }
}

// Publishes a recording local object of every interface but the root.
template <typename Bundle>
bool publishFeature(DaemonLbs* root) {
  if constexpr (std::is_same_v<typename Bundle::I, zeld::IZeldLbs>) {
    return true;
  } else {
    auto object = ndk::SharedRefBase::make<typename Bundle::Local>();
    serve(object.get(), root);
    return publish(object, Bundle::I::descriptor);
  }
}
template <typename... Bundle>
bool publishAll(::testing::Types<Bundle...>*, DaemonLbs* root) {
  bool ok = true;
  ((ok = ok && publishFeature<Bundle>(root)), ...);
  return ok;
}

}  // namespace

int main() {
  ABinderProcess_setThreadPoolMaxThreadCount(4);
  auto root = ndk::SharedRefBase::make<DaemonLbs>();
  // The getters hand out the objects published under the feature interfaces' names.
  bool ok = publishAll(static_cast<AllInterfaces*>(nullptr), root.get());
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
