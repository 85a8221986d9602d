// Helper program: a client that takes objects from the test service and holds them until it is
// killed.
//
//   transport_test_client <instance> <tokens>
//
// Takes <tokens> token objects from the service and hands it one callback to hold, prints
// "ready" on stdout, then waits to be killed. Exits with 3 when anything fails.
#include <android/binder_manager.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "test_service.h"

using namespace transport_test;

namespace {

class Callback : public LocalObject {
 public:
  binder_status_t onTransact(AIBinder*, transaction_code_t, const AParcel*, AParcel*) override {
    return STATUS_OK;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <instance> <tokens>\n", argv[0]);
    return 2;
  }
  ndk::SpAIBinder service = waitForService(argv[1]);
  std::vector<ndk::SpAIBinder> tokens;
  for (int i = 0; i < std::atoi(argv[2]); ++i) {
    ndk::ScopedAParcel reply;
    ndk::SpAIBinder token;
    if (call(service.get(), serviceClass(), kNewToken, nullptr, &reply) != STATUS_OK ||
        AParcel_readStrongBinder(reply.get(), token.getR()) != STATUS_OK) {
      return 3;
    }
    tokens.push_back(std::move(token));
  }
  ndk::SpAIBinder callback = makeBinder(callbackClass(), std::make_unique<Callback>());
  ndk::ScopedAParcel reply;
  if (call(
          service.get(), serviceClass(), kHoldCallback,
          [&](AParcel* p) { return AParcel_writeStrongBinder(p, callback.get()); },
          &reply) != STATUS_OK) {
    return 3;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) pause();
}
