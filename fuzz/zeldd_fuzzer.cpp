// zeldd's services, fuzzed whole through fuzzService: a fresh root per input, and every feature
// its getters answer.
//
// With ZELDD_FUZZER_REACH set, it also notes which interfaces took calls (from each root's call
// counts) and says at exit "zeldd fuzzer: called N interfaces, M methods", so that a run on a
// fixed seed can check that the calls reach the root and every feature.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <zeld/testing/fuzz_service.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Reach {
  std::set<std::string> interfaces;
  std::set<std::string> methods;  // "IZeldLbs.injectLocation"
};

// Null unless ZELDD_FUZZER_REACH is set.
Reach* reach() {
  static Reach* const noted = [] {
    if (std::getenv("ZELDD_FUZZER_REACH") == nullptr) return static_cast<Reach*>(nullptr);
    static Reach kept;
    std::atexit([] {
      std::printf("zeldd fuzzer: called %zu interfaces, %zu methods\n", kept.interfaces.size(),
                  kept.methods.size());
      for (const std::string& name : kept.interfaces) std::printf("  %s\n", name.c_str());
    });
    return &kept;
  }();
  return noted;
}

// The dump opens with "calls: N", then a line "  Interface.method: count" per method called.
void noteCalls(const zeldd::Context& context, Reach& noted) {
  std::istringstream lines(context.dump());
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
    const size_t dot = line.find('.');
    const size_t colon = line.find(':');
    if (dot == std::string::npos || colon == std::string::npos || colon < dot) continue;
    noted.interfaces.insert(line.substr(2, dot - 2));
    noted.methods.insert(line.substr(2, colon - 2));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  auto context = std::make_shared<zeldd::Context>();
  std::shared_ptr<aidl::vendor::tavlo::hardware::zeld::IZeldLbs> root = zeldd::makeLbs(context);
  aidl::vendor::tavlo::hardware::zeld::fuzzService(root->asBinder().get(), provider);
  if (Reach* noted = reach()) noteCalls(*context, *noted);
  return 0;
}
