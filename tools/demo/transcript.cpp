#include "demo_client.h"

#include <cstdio>

namespace demo {

void Transcript::begin(std::string step) { current_ = std::move(step); }

void Transcript::step(const std::string& what) {
  begin(what);
  ok(what);
}

void Transcript::ok(const std::string& what) { std::printf("  ok    %s\n", what.c_str()); }

void Transcript::note(const std::string& what) { std::printf("          %s\n", what.c_str()); }

void Transcript::skipped(const std::string& why) {
  ++skippedSteps_;
  std::printf("  skip  %s: %s\n", current_.c_str(), why.c_str());
}

void Transcript::fail(const std::string& why) const {
  std::fflush(stdout);
  std::fprintf(stderr, "zeld_demo: FAILED at step \"%s\": %s\n", current_.c_str(), why.c_str());
}

void Transcript::done() const {
  if (skippedSteps_ > 0) {
    std::printf("zeld_demo: done, %d step(s) skipped\n", skippedSteps_);
  } else {
    std::printf("zeld_demo: done\n");
  }
}

}  // namespace demo
