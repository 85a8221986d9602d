// IMMInterface: identity only so far; the methods follow as the interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>

namespace zeldd {
namespace {

class MapMatching : public zeld::BnMMInterface {
 public:
  explicit MapMatching(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::IMMInterface> makeMapMatching(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<MapMatching>(std::move(context));
}

}  // namespace zeldd
