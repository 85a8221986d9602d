// IWififenceInterface: identity only so far; the methods follow as the interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>

namespace zeldd {
namespace {

class Wififence : public zeld::BnWififenceInterface {
 public:
  explicit Wififence(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::IWififenceInterface> makeWififence(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<Wififence>(std::move(context));
}

}  // namespace zeldd
