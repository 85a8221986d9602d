// A client of zeldd for its tests, run as a child process. Prints "ready" once registered.
//   loop   calls the fused geofence interface as fast as it can, until killed; prints "busy"
//          once it has made kRoundsBeforeBusy rounds of calls
//   watch  prints "added <id>" for each geofence add result its callback hears, until killed
//   flp [ENDPOINT]  registers an FLP batching callback that answers every batch and prints
//          "batch" for each after "ready", then serves until killed; with an RPC endpoint
//          ("inet:HOST:PORT", "unix:PATH") it reaches zeldd's root there, over a session with
//          one incoming thread, and is ready once it heard the batch of a flush of its own
//   callbacks N  registers N geofence callbacks, each twice, prints "registered <accepted>
//          refused <refused>" (counting the first registration of each), then serves until killed
//   cellfence  registers a cell fence callback that answers every report, then serves until killed
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>

#include "rpc_endpoint.h"

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;
using ::aidl::android::hardware::gnss::GnssLocation;

namespace {

constexpr int kRoundsBeforeBusy = 100;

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

class PrintingFlpCallback : public zeld::BnFlpLocationBatchingCallback {
 public:
  ndk::ScopedAStatus flpLocationBatchCb(const std::vector<GnssLocation>&) override {
    heard_ += 1;
    if (printing_) {
      std::printf("batch\n");
      std::fflush(stdout);
    }
    return ndk::ScopedAStatus::ok();
  }
  // Whether a batch came (safety bound: 30 s).
  bool waitForABatch() const {
    for (int i = 0; i < 3000 && heard_ == 0; ++i) ::usleep(10000);
    return heard_ > 0;
  }
  void startPrinting() { printing_ = true; }

 private:
  std::atomic<int> heard_{0};
  std::atomic<bool> printing_{false};
};

class QuietCellFenceCallback : public zeld::BnCellFenceCallback {
 public:
  ndk::ScopedAStatus onCellFenceChanged(const std::vector<zeld::CellFenceStatus>&) override {
    return ok();
  }
  ndk::ScopedAStatus onCellTrajectoryChanged(
      const std::vector<zeld::CellTrajectoryData>&) override {
    return ok();
  }
  ndk::ScopedAStatus onCellfenceAdd(int32_t, int32_t) override { return ok(); }
  ndk::ScopedAStatus onCellfenceOper(int32_t, int32_t) override { return ok(); }
  ndk::ScopedAStatus onGetCellfenceSizeCb(const zeld::ZdCellfenceSize&) override { return ok(); }

 private:
  static ndk::ScopedAStatus ok() { return ndk::ScopedAStatus::ok(); }
};

void ready(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool known =
      (argc == 2 && (std::strcmp(argv[1], "loop") == 0 || std::strcmp(argv[1], "watch") == 0 ||
                     std::strcmp(argv[1], "flp") == 0 || std::strcmp(argv[1], "cellfence") == 0)) ||
      (argc == 3 && (std::strcmp(argv[1], "callbacks") == 0 || std::strcmp(argv[1], "flp") == 0));
  if (!known) {
    std::fprintf(stderr,
                 "usage: zeldd_test_client loop|watch|flp [ENDPOINT]|cellfence|callbacks N\n");
    return 2;
  }
  ABinderProcess_setThreadPoolMaxThreadCount(2);
  ABinderProcess_startThreadPool();
  // Over RPC: the session lives as long as the process.
  std::optional<rpc_endpoint::Client> rpc;
  ndk::SpAIBinder rootBinder;
  if (argc == 3 && std::strcmp(argv[1], "flp") == 0) {
    std::string error;
    const std::optional<rpc_endpoint::Endpoint> endpoint =
        rpc_endpoint::parseEndpoint(argv[2], &error);
    if (!endpoint) return 1;
    rpc_endpoint::ClientSettings settings;
    settings.incomingThreads = 1;  // zeldd's reports come outside this client's calls
    rpc = rpc_endpoint::Client::connect(*endpoint, settings, &error);
    rootBinder = rpc->root();
  } else {
    const std::string instance = std::string(zeld::IZeldLbs::descriptor) + "/default";
    rootBinder = ndk::SpAIBinder(AServiceManager_getService(instance.c_str()));
  }
  std::shared_ptr<zeld::IZeldLbs> root = zeld::IZeldLbs::fromBinder(rootBinder);
  std::shared_ptr<zeld::IZeldGeofenceInterface> fences;
  if (!root || !root->getZeldGeofenceInterface(&fences).isOk() || !fences) return 1;
  if (std::strcmp(argv[1], "flp") == 0) {
    std::shared_ptr<zeld::IFlpLocationBatchingInterface> batching;
    bool done = false;
    auto callback = ndk::SharedRefBase::make<PrintingFlpCallback>();
    if (!root->getFlpLocationBatchingInterface(&batching).isOk() || !batching ||
        !batching->init(callback, &done).isOk() || !done) {
      return 1;
    }
    // Over RPC zeldd reaches this client through the incoming connection it takes in on its own
    // time; a report made before then would be lost. A flush of our own, heard, shows it has.
    if (rpc && (!batching->flush().isOk() || !callback->waitForABatch())) return 1;
    callback->startPrinting();
    ready("ready");
    ABinderProcess_joinThreadPool();
  }
  if (std::strcmp(argv[1], "cellfence") == 0) {
    std::shared_ptr<zeld::ICellFenceInterface> cells;
    if (!root->getCellFenceInterface(&cells).isOk() || !cells ||
        !cells->registerCellFenceCallback(ndk::SharedRefBase::make<QuietCellFenceCallback>())
             .isOk()) {
      return 1;
    }
    ready("ready");
    ABinderProcess_joinThreadPool();
  }
  if (std::strcmp(argv[1], "callbacks") == 0) {
    const int count = std::atoi(argv[2]);
    std::vector<std::shared_ptr<PrintingCallback>> kept;
    int accepted = 0;
    for (int i = 0; i < count; ++i) {
      kept.push_back(ndk::SharedRefBase::make<PrintingCallback>(false));
      if (fences->setGeofenceCallback(kept.back()).isOk()) ++accepted;
      (void)fences->setGeofenceCallback(kept.back());  // held once
    }
    std::printf("registered %d refused %d\n", accepted, count - accepted);
    std::fflush(stdout);
    ABinderProcess_joinThreadPool();
  }
  const bool watching = std::strcmp(argv[1], "watch") == 0;
  auto callback = ndk::SharedRefBase::make<PrintingCallback>(watching);
  if (!fences->setGeofenceCallback(callback).isOk()) return 1;
  ready("ready");

  if (watching) ABinderProcess_joinThreadPool();
  zeld::IZeldGeofenceInterface::GeofenceRequest request;
  request.value1 = 1000 + static_cast<int32_t>(getpid() % 1000);
  request.value3 = 10.0;
  GnssLocation location;
  for (int round = 1;; ++round) {
    (void)fences->addGeofences({request});
    int32_t state = 0;
    (void)fences->getGeofenceStatus(request.value1, &state);
    (void)root->injectLocation(0, location);
    (void)fences->removeGeofences({request.value1});
    if (round == kRoundsBeforeBusy) {
      std::printf("busy\n");
      std::fflush(stdout);
    }
  }
}
