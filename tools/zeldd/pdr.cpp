// IPDRInterface: identity only so far; the methods follow as the interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>

namespace zeldd {
namespace {

class Pdr : public zeld::BnPDRInterface {
 public:
  explicit Pdr(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::IPDRInterface> makePdr(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<Pdr>(std::move(context));
}

}  // namespace zeldd
