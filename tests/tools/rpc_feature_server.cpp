// A server whose RPC root is a single feature interface, as a device service reached through
// servicedispatcher is: IDiagnosticInterface at the endpoint in argv[1], published nowhere else.
// sendDiagnosticCmd reports "ran <value1>" to the registered callback; the dump says how many
// commands ran. Prints "rpc listening on <endpoint>" on stderr, serves until killed.
#include "rpc_endpoint.h"

#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;

namespace {

class Diagnostics : public zeld::BnDiagnosticInterface {
 public:
  ndk::ScopedAStatus registerDiagnosticCallback(
      const std::shared_ptr<zeld::IDiagnosticCallback>& callback) override {
    std::lock_guard<std::mutex> lock(mutex_);
    callback_ = callback;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus sendDiagnosticCmd(const zeld::DiagnosticRequest& request,
                                       bool* done) override {
    std::shared_ptr<zeld::IDiagnosticCallback> callback;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      callback = callback_;
      ++commands_;
    }
    if (callback) (void)callback->onDiagnosticDataReport("ran " + std::to_string(request.value1));
    *done = true;
    return ndk::ScopedAStatus::ok();
  }
  binder_status_t dump(int fd, const char**, uint32_t) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string text = "diagnostics: " + std::to_string(commands_) + " command(s) ran\n";
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())
               ? STATUS_OK
               : STATUS_FAILED_TRANSACTION;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<zeld::IDiagnosticCallback> callback_;
  int commands_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s unix:PATH|inet:HOST:PORT\n", argv[0]);
    return 2;
  }
  std::string error;
  const std::optional<rpc_endpoint::Endpoint> endpoint =
      rpc_endpoint::parseEndpoint(argv[1], &error);
  if (!endpoint) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  const auto service = ndk::SharedRefBase::make<Diagnostics>();
  rpc_endpoint::Server server =
      rpc_endpoint::Server::listen(service->asBinder().get(), *endpoint, {}, &error);
  if (!server.serving()) {
    std::fprintf(stderr, "cannot serve at %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::fprintf(stderr, "rpc listening on %s\n", server.bound().text().c_str());
  for (;;) ::pause();
}
