// A client of zeldd for its tests, run as a child process. Prints "ready" once registered.
//   loop   calls the fused geofence interface as fast as it can, until killed
//   watch  prints "added <id>" for each geofence add result its callback hears, until killed
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;
using ::aidl::android::hardware::gnss::GnssLocation;

namespace {

class PrintingCallback : public zeld::BnZeldGeofenceCallback {
 public:
  using Result = zeld::IZeldGeofenceCallback::GeofenceResult;
  explicit PrintingCallback(bool print) : print_(print) {}
  ndk::ScopedAStatus geofenceAddResultCb(const std::vector<Result>& results) override {
    if (!print_) return ok();
    for (const Result& result : results) std::printf("added %d\n", result.value1);
    std::fflush(stdout);
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus geofenceRemoveResultCb(const std::vector<Result>&) override { return ok(); }
  ndk::ScopedAStatus gnssGeofencePauseCb(int32_t, int32_t) override { return ok(); }
  ndk::ScopedAStatus gnssGeofenceResumeCb(int32_t, int32_t) override { return ok(); }
  ndk::ScopedAStatus gnssGeofenceStatusCb(int32_t, const GnssLocation&) override { return ok(); }
  ndk::ScopedAStatus gnssGeofenceTransitionCb(int32_t, const GnssLocation&, int32_t,
                                              int64_t) override {
    return ok();
  }
  ndk::ScopedAStatus onGetCurrentLocationCb(int32_t, const GnssLocation&, int64_t,
                                            int64_t) override {
    return ok();
  }
  ndk::ScopedAStatus onGetGeofenceSizeCb(const zeld::ZdGeofenceSize&) override { return ok(); }
  ndk::ScopedAStatus onGpsIntervalChangeCb(const zeld::GpsConfig&) override { return ok(); }
  ndk::ScopedAStatus setGeofenceChrDataCallback(int32_t, int32_t, const std::string&) override {
    return ok();
  }

 private:
  static ndk::ScopedAStatus ok() { return ndk::ScopedAStatus::ok(); }
  const bool print_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "loop") != 0 && std::strcmp(argv[1], "watch") != 0)) {
    std::fprintf(stderr, "usage: zeldd_test_client loop|watch\n");
    return 2;
  }
  ABinderProcess_setThreadPoolMaxThreadCount(2);
  ABinderProcess_startThreadPool();
  const std::string instance = std::string(zeld::IZeldLbs::descriptor) + "/default";
  std::shared_ptr<zeld::IZeldLbs> root =
      zeld::IZeldLbs::fromBinder(ndk::SpAIBinder(AServiceManager_getService(instance.c_str())));
  std::shared_ptr<zeld::IZeldGeofenceInterface> fences;
  if (!root || !root->getZeldGeofenceInterface(&fences).isOk() || !fences) return 1;
  const bool watching = std::strcmp(argv[1], "watch") == 0;
  auto callback = ndk::SharedRefBase::make<PrintingCallback>(watching);
  if (!fences->setGeofenceCallback(callback).isOk()) return 1;
  std::printf("ready\n");
  std::fflush(stdout);

  if (watching) ABinderProcess_joinThreadPool();
  zeld::IZeldGeofenceInterface::GeofenceRequest request;
  request.value1 = 1000 + static_cast<int32_t>(getpid() % 1000);
  request.value3 = 10.0;
  GnssLocation location;
  for (;;) {
    (void)fences->addGeofences({request});
    int32_t state = 0;
    (void)fences->getGeofenceStatus(request.value1, &state);
    (void)root->injectLocation(0, location);
    (void)fences->removeGeofences({request.value1});
  }
}
