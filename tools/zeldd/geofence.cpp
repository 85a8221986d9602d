// IZeldGeofenceInterface and IGeofenceInterface: identity only so far; the methods follow as the
// interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>

namespace zeldd {
namespace {

class ZeldGeofence : public zeld::BnZeldGeofenceInterface {
 public:
  explicit ZeldGeofence(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

class Geofence : public zeld::BnGeofenceInterface {
 public:
  explicit Geofence(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::IZeldGeofenceInterface> makeZeldGeofence(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<ZeldGeofence>(std::move(context));
}

std::shared_ptr<zeld::IGeofenceInterface> makeGeofence(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<Geofence>(std::move(context));
}

}  // namespace zeldd
