// The smallest daemon: one diagnostics service, published under its own name. A real daemon
// publishes IZeldLbs the same way and hands out its feature objects from the root's getters
// (tools/zeldd does).
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <cstdio>
#include <mutex>
#include <string>

using namespace aidl::vendor::tavlo::hardware::zeld;

class Diagnostics : public BnDiagnosticInterface {
 public:
  ndk::ScopedAStatus registerDiagnosticCallback(
      const std::shared_ptr<IDiagnosticCallback>& callback) override {
    std::lock_guard<std::mutex> lock(mutex_);  // binder threads call in concurrently
    callback_ = callback;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus sendDiagnosticCmd(const DiagnosticRequest& request, bool* done) override {
    std::shared_ptr<IDiagnosticCallback> callback;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      callback = callback_;
    }
    // Oneway: returns once sent, without waiting for the client.
    if (callback) (void)callback->onDiagnosticDataReport("ran " + std::to_string(request.value1));
    *done = true;
    return ndk::ScopedAStatus::ok();
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<IDiagnosticCallback> callback_;
};

int main() {
  ABinderProcess_setThreadPoolMaxThreadCount(4);
  auto service = ndk::SharedRefBase::make<Diagnostics>();
  const std::string name = std::string(IDiagnosticInterface::descriptor) + "/default";
  if (AServiceManager_addService(service->asBinder().get(), name.c_str()) != EX_NONE) {
    std::fprintf(stderr, "cannot publish %s\n", name.c_str());
    return 1;
  }
  ABinderProcess_joinThreadPool();  // serves calls; does not return
  return 1;
}
