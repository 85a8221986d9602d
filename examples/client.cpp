// The smallest client: finds the diagnostics service (through zeldd's root, or published on its
// own with --direct), registers a callback, sends a command and waits for the report.
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

using namespace aidl::vendor::tavlo::hardware::zeld;

class Reports : public BnDiagnosticCallback {
 public:
  ndk::ScopedAStatus onDiagnosticDataReport(const std::string& report) override {
    std::printf("report: %s\n", report.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    received_ = true;
    arrived_.notify_all();
    return ndk::ScopedAStatus::ok();
  }
  bool waitForOne() {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(5), [this] { return received_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  bool received_ = false;
};

void onDaemonDied(void*) { std::fprintf(stderr, "the daemon died\n"); }

int main(int argc, char** argv) {
  // The report is a call from the daemon outside our own calls: it needs a binder thread here.
  ABinderProcess_setThreadPoolMaxThreadCount(1);
  ABinderProcess_startThreadPool();

  std::shared_ptr<IDiagnosticInterface> diagnostics;
  if (argc > 1 && std::strcmp(argv[1], "--direct") == 0) {
    const std::string name = std::string(IDiagnosticInterface::descriptor) + "/default";
    diagnostics = IDiagnosticInterface::fromBinder(
        ndk::SpAIBinder(AServiceManager_waitForService(name.c_str())));
  } else {
    const std::string name = std::string(IZeldLbs::descriptor) + "/default";
    std::shared_ptr<IZeldLbs> root =
        IZeldLbs::fromBinder(ndk::SpAIBinder(AServiceManager_waitForService(name.c_str())));
    if (!root || !root->getDiagnosticInterface(&diagnostics).isOk()) return 1;
  }
  if (!diagnostics) return 1;

  // Told when the daemon's process goes away; the recipient must outlive the link.
  ndk::ScopedAIBinder_DeathRecipient death(AIBinder_DeathRecipient_new(onDaemonDied));
  (void)AIBinder_linkToDeath(diagnostics->asBinder().get(), death.get(), nullptr);

  auto reports = ndk::SharedRefBase::make<Reports>();
  if (!diagnostics->registerDiagnosticCallback(reports).isOk()) return 1;
  DiagnosticRequest request;
  request.value1 = 7;
  bool done = false;
  ndk::ScopedAStatus status = diagnostics->sendDiagnosticCmd(request, &done);
  if (!status.isOk()) {
    std::fprintf(stderr, "sendDiagnosticCmd: %s\n", status.getDescription().c_str());
    return 1;
  }
  std::printf("sendDiagnosticCmd answered %s\n", done ? "true" : "false");
  return reports->waitForOne() ? 0 : 1;
}
