// ISDMInterface: identity only so far; the methods follow as the interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>

namespace zeldd {
namespace {

class Sdm : public zeld::BnSDMInterface {
 public:
  explicit Sdm(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::ISDMInterface> makeSdm(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<Sdm>(std::move(context));
}

}  // namespace zeldd
