// IRemoteVehicleInterface: identity only so far; the methods follow as the interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>

namespace zeldd {
namespace {

class RemoteVehicle : public zeld::BnRemoteVehicleInterface {
 public:
  explicit RemoteVehicle(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::IRemoteVehicleInterface> makeRemoteVehicle(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<RemoteVehicle>(std::move(context));
}

}  // namespace zeldd
