// IInterferenceWeakInterface: identity only so far; the methods follow as the interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>

namespace zeldd {
namespace {

class Interference : public zeld::BnInterferenceWeakInterface {
 public:
  explicit Interference(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::IInterferenceWeakInterface> makeInterference(
    std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<Interference>(std::move(context));
}

}  // namespace zeldd
