// fuzzService: fuzzes a service of the package from one call in a libFuzzer target.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//     FuzzedDataProvider provider(data, size);
//     fuzzService(myService->asBinder().get(), provider);
//     return 0;
//   }
//
// Link zeld::fuzz_service (built by clang builds with ZELD_BUILD_FUZZERS).
#pragma once

#include <android/binder_ibinder.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>

namespace aidl::vendor::tavlo::hardware::zeld {

// Drives `service`, a binder (local or remote) of any interface of the package, with calls chosen
// by `provider` until its data runs out or kMaxFuzzedCalls were made. A call picks one of the
// binders reached so far and one of its methods; its arguments are built from the method's
// types, mostly well-formed, sometimes cut short or followed by stray words, and now and then the
// code is one no method has. Where a method takes an interface it gets a null reference, a local
// do-nothing object of that interface (so that the service's reports to it run), or a binder of
// another interface. Every binder a call answers (the root's features) joins the binders fuzzed
// in turn. A local object whose class is its own but has the descriptor of an interface of the
// package is fuzzed as that interface; a binder of no interface of the package is left alone.
void fuzzService(AIBinder* service, FuzzedDataProvider& provider);

inline constexpr size_t kMaxFuzzedCalls = 256;

}  // namespace aidl::vendor::tavlo::hardware::zeld
