// zeldd's services, fuzzed whole through fuzzService: a fresh root per input, and every feature
// its getters answer.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <zeld/testing/fuzz_service.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  std::shared_ptr<aidl::vendor::tavlo::hardware::zeld::IZeldLbs> root =
      zeldd::makeLbs(std::make_shared<zeldd::Context>());
  aidl::vendor::tavlo::hardware::zeld::fuzzService(root->asBinder().get(), provider);
  return 0;
}
