// Helper program: publishes an echo service as a lazy service under argv[1] and serves it on the
// thread pool.
//
//   transport_test_lazy_daemon <instance> exit|keep|persist
//
// Its active-services callback prints "active 1" or "active 0" on stdout each time it is called.
//   exit     the callback returns false: with no clients left the host withdraws the service
//            and the process exits with 0, as a device's lazy service does.
//   keep     with no clients left the callback calls AServiceManager_tryUnregister itself, prints
//            "unregistered <0|1>", publishes again with AServiceManager_reRegister, prints
//            "reregistered" and returns true: the process stays.
//   persist  as exit, but AServiceManager_forceLazyServicesPersist(true) first; kPersistOff
//            ends that.
// Prints "ready" once published; exits with 3 when publishing fails.
#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "test_service.h"

using namespace transport_test;

namespace {

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

class LazyEcho : public LocalObject {
 public:
  binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel* in,
                             AParcel* out) override {
    switch (code) {
      case kEcho: {
        int32_t value = 0;
        std::string text;
        if (binder_status_t s = AParcel_readInt32(in, &value); s != STATUS_OK) return s;
        if (binder_status_t s = readString(in, &text); s != STATUS_OK) return s;
        if (binder_status_t s = AParcel_writeInt32(out, value); s != STATUS_OK) return s;
        return AParcel_writeString(out, text.data(), static_cast<int32_t>(text.size()));
      }
      case kTryUnregister: {
        const bool unregistered = AServiceManager_tryUnregister();
        AServiceManager_reRegister();
        return AParcel_writeInt32(out, unregistered ? 1 : 0);
      }
      case kHoldCallback:  // what transport_test_client asks: nothing to hold here
        return STATUS_OK;
      case kPersistOff:
        say("persist off");
        AServiceManager_forceLazyServicesPersist(false);
        return STATUS_OK;
    }
    return STATUS_UNKNOWN_TRANSACTION;
  }
};

bool gKeep = false;

bool onActiveServices(bool active, void*) {
  say(active ? "active 1" : "active 0");
  if (active || !gKeep) return false;
  say(AServiceManager_tryUnregister() ? "unregistered 1" : "unregistered 0");
  AServiceManager_reRegister();
  say("reregistered");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <instance> exit|keep|persist\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[2];
  gKeep = mode == "keep";
  if (mode == "persist") AServiceManager_forceLazyServicesPersist(true);
  AServiceManager_setActiveServicesCallback(&onActiveServices, nullptr);
  ABinderProcess_setThreadPoolMaxThreadCount(4);
  ABinderProcess_startThreadPool();
  ndk::SpAIBinder service = makeBinder(serviceClass(), std::make_unique<LazyEcho>());
  if (AServiceManager_registerLazyService(service.get(), argv[1]) != STATUS_OK) {
    std::fprintf(stderr, "registerLazyService failed\n");
    return 3;
  }
  say("ready");
  ABinderProcess_joinThreadPool();
  return 0;
}
