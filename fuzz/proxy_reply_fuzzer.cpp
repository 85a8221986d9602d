// Feeds arbitrary replies to the proxies of the package, as a hostile or broken peer could send
// them: a fake remote binder answers every transaction with the input, and the method is called
// through its interface's real proxy class. The first byte picks the interface (in the catalog),
// the second the method; the rest is the reply.
#include "fake_remote_binder.h"
#include "fuzz_inputs.h"

#include <zeld/catalog.h>

#include <android/binder_auto_utils.h>

#include <cstddef>
#include <cstdint>

namespace catalog = aidl::vendor::tavlo::hardware::zeld::catalog;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto& interfaces = catalog::interfaces();
  const catalog::Interface& interface = interfaces[data[0] % interfaces.size()];
  if (interface.methods.empty()) return 0;
  const catalog::Method& method = interface.methods[data[1] % interface.methods.size()];

  const ndk::SpAIBinder peer(binder_test::FakeChannel::createProxy(interface.descriptor));
  binder_test::FakeChannel* fake = binder_test::FakeChannel::of(peer.get());
  fake->onTransact = [&](transaction_code_t, AParcel*, AParcel* reply, binder_flags_t) {
    if (size > 2 && AParcel_unmarshal(reply, data + 2, size - 2) != STATUS_OK) return STATUS_OK;
    AParcel_setDataPosition(reply, 0);
    return STATUS_OK;
  };
  (void)method.callThroughProxy(peer.get());
  return 0;
}
