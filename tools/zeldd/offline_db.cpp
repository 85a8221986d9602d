// IOfflineDbInterface: identity only so far; the methods follow as the interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>

namespace zeldd {
namespace {

class OfflineDb : public zeld::BnOfflineDbInterface {
 public:
  explicit OfflineDb(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::IOfflineDbInterface> makeOfflineDb(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<OfflineDb>(std::move(context));
}

}  // namespace zeldd
