#include "demo_client.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>

namespace demo {
namespace {

void check(const ndk::ScopedAStatus& status, const std::string& call) {
  if (!status.isOk()) throw StepFailed(call + " answered " + status.getDescription());
}

// "IZeldLbs" for "vendor.tavlo.hardware.zeld.IZeldLbs".
std::string shortName(std::string_view descriptor) {
  return std::string(descriptor.substr(descriptor.rfind('.') + 1));
}

template <typename Interface>
void reportIdentity(Transcript& transcript, Interface& object) {
  const std::string name = shortName(Interface::descriptor);
  int32_t version = 0;
  std::string hash;
  check(object.getInterfaceVersion(&version), name + ".getInterfaceVersion");
  check(object.getInterfaceHash(&hash), name + ".getInterfaceHash");
  if (version != Interface::version || hash != Interface::hash) {
    throw StepFailed(name + " answered version " + std::to_string(version) + ", hash " + hash +
                     "; this library has version " + std::to_string(Interface::version) +
                     ", hash " + Interface::hash);
  }
  std::string padded = name;
  padded.resize(std::max<size_t>(padded.size() + 1, 31), ' ');
  transcript.note(padded + "version " + std::to_string(version) + "  hash " + hash);
}

template <typename Feature>
void tourFeature(Transcript& transcript, zeld::IZeldLbs& root,
                 ndk::ScopedAStatus (zeld::IZeldLbs::*getter)(std::shared_ptr<Feature>*),
                 const char* getterName) {
  std::shared_ptr<Feature> feature;
  check((root.*getter)(&feature), getterName);
  if (!feature) throw StepFailed(std::string(getterName) + " answered a null reference");
  reportIdentity(transcript, *feature);
}

using GnssLocation = ::aidl::android::hardware::gnss::GnssLocation;
using GeofenceResult = zeld::IZeldGeofenceCallback::GeofenceResult;

// The client's geofence callback: keeps what zeldd reports so that the story can wait for it.
// zeldd calls it on this process's binder threads.
class GeofenceEvents : public zeld::BnZeldGeofenceCallback {
 public:
  struct Transition {
    int32_t id;
    int32_t kind;
  };

  ndk::ScopedAStatus geofenceAddResultCb(const std::vector<GeofenceResult>& results) override {
    return keep([&] { addResults_.insert(addResults_.end(), results.begin(), results.end()); });
  }
  ndk::ScopedAStatus gnssGeofenceTransitionCb(int32_t id, const GnssLocation&, int32_t kind,
                                              int64_t) override {
    return keep([&] { transitions_.push_back({id, kind}); });
  }
  // Reports the story does not wait for.
  ndk::ScopedAStatus geofenceRemoveResultCb(const std::vector<GeofenceResult>&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus gnssGeofencePauseCb(int32_t, int32_t) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus gnssGeofenceResumeCb(int32_t, int32_t) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus gnssGeofenceStatusCb(int32_t, const GnssLocation&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onGetCurrentLocationCb(int32_t, const GnssLocation&, int64_t,
                                            int64_t) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onGetGeofenceSizeCb(const zeld::ZdGeofenceSize&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onGpsIntervalChangeCb(const zeld::GpsConfig&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus setGeofenceChrDataCallback(int32_t, int32_t, const std::string&) override {
    return ndk::ScopedAStatus::ok();
  }

  // The add results once there are `count` of them; throws after 5 s.
  std::vector<GeofenceResult> waitForAddResults(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(5),
                           [&] { return addResults_.size() >= count; })) {
      throw StepFailed("no geofenceAddResultCb within 5 s (" + std::to_string(addResults_.size()) +
                       " of " + std::to_string(count) + " results)");
    }
    return addResults_;
  }
  Transition waitForTransition() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(5), [&] { return !transitions_.empty(); })) {
      throw StepFailed("no gnssGeofenceTransitionCb within 5 s");
    }
    return transitions_.front();
  }

 private:
  template <typename Change>
  ndk::ScopedAStatus keep(Change change) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      change();
    }
    changed_.notify_all();
    return ndk::ScopedAStatus::ok();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<GeofenceResult> addResults_;
  std::vector<Transition> transitions_;
};

zeld::IZeldGeofenceInterface::GeofenceRequest circle(int32_t id, double latitude, double longitude,
                                                     double radiusMeters) {
  zeld::IZeldGeofenceInterface::GeofenceRequest request;
  request.value1 = id;
  request.point.value1 = latitude;
  request.point.value2 = longitude;
  request.value3 = radiusMeters;
  return request;
}

}  // namespace

// zeldd reads a GeofenceRequest as id (value1), centre (point: latitude, longitude) and radius
// in metres (value3), and reports a transition as 1 for entering and 2 for leaving.
void runGeofenceStory(Transcript& transcript, const std::shared_ptr<zeld::IZeldLbs>& root) {
  transcript.begin("getZeldGeofenceInterface");
  std::shared_ptr<zeld::IZeldGeofenceInterface> fences;
  check(root->getZeldGeofenceInterface(&fences), "getZeldGeofenceInterface");
  if (!fences) throw StepFailed("getZeldGeofenceInterface answered a null reference");
  transcript.ok("getZeldGeofenceInterface: a proxy of zeldd's fused geofence object");

  transcript.begin("setGeofenceCallback");
  auto events = ndk::SharedRefBase::make<GeofenceEvents>();
  check(fences->setGeofenceCallback(events), "setGeofenceCallback");
  transcript.ok("setGeofenceCallback: our callback is registered");

  transcript.begin("addGeofences");
  const auto office = circle(1, 48.8584, 2.2945, 200.0);
  const auto station = circle(2, 48.8443, 2.3744, 150.0);
  check(fences->addGeofences({office, station}), "addGeofences");
  transcript.ok("addGeofences: fence 1 (48.8584, 2.2945, 200 m), fence 2 (48.8443, 2.3744, 150 m)");

  transcript.begin("geofenceAddResultCb");
  for (const GeofenceResult& result : events->waitForAddResults(2)) {
    if (result.value2 != 0) {
      throw StepFailed("fence " + std::to_string(result.value1) + " was refused with " +
                       std::to_string(result.value2));
    }
  }
  transcript.ok("geofenceAddResultCb: fences 1 and 2 added");

  transcript.begin("injectLocation");
  GnssLocation here;
  here.gnssLocationFlags = GnssLocation::HAS_LAT_LONG | GnssLocation::HAS_HORIZONTAL_ACCURACY;
  here.latitudeDegrees = 48.8590;  // about 70 m from fence 1's centre
  here.longitudeDegrees = 2.2950;
  here.horizontalAccuracyMeters = 5.0f;
  here.timestampMillis = 1700000000000;
  check(root->injectLocation(0, here), "injectLocation");
  transcript.ok("injectLocation: (48.8590, 2.2950), inside fence 1");

  transcript.begin("gnssGeofenceTransitionCb");
  const GeofenceEvents::Transition transition = events->waitForTransition();
  if (transition.id != 1 || transition.kind != 1) {
    throw StepFailed("expected fence 1 entered (1), got fence " + std::to_string(transition.id) +
                     " transition " + std::to_string(transition.kind));
  }
  transcript.ok("gnssGeofenceTransitionCb: fence 1 entered");
}

void runIdentityTour(Transcript& transcript, const std::shared_ptr<zeld::IZeldLbs>& root) {
  transcript.begin("version and hash of the seventeen daemon interfaces");
  reportIdentity(transcript, *root);
#define ZELD_DEMO_TOUR(getter) tourFeature(transcript, *root, &zeld::IZeldLbs::getter, #getter)
  ZELD_DEMO_TOUR(getCellBatchingInterface);
  ZELD_DEMO_TOUR(getCellFenceInterface);
  ZELD_DEMO_TOUR(getDiagnosticInterface);
  ZELD_DEMO_TOUR(getExtensionEEData);
  ZELD_DEMO_TOUR(getFlpLocationBatchingInterface);
  ZELD_DEMO_TOUR(getZeldGeofenceInterface);
  ZELD_DEMO_TOUR(getZeldGnssInterface);
  ZELD_DEMO_TOUR(getGeofenceInterface);
  ZELD_DEMO_TOUR(getGnssBatchingInterface);
  ZELD_DEMO_TOUR(getInterferenceWeakInterface);
  ZELD_DEMO_TOUR(getMMInterface);
  ZELD_DEMO_TOUR(getOfflineDbInterface);
  ZELD_DEMO_TOUR(getPDRInterface);
  ZELD_DEMO_TOUR(getRemoteVehicleInterface);
  ZELD_DEMO_TOUR(getSDMInterface);
  ZELD_DEMO_TOUR(getWififenceInterface);
#undef ZELD_DEMO_TOUR
  transcript.ok("all seventeen answered version 2 and the package hash");
}

}  // namespace demo
