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

}  // namespace

void runGeofenceStory(Transcript& transcript, const std::shared_ptr<zeld::IZeldLbs>&) {
  transcript.begin("fused geofences");
  transcript.skipped("IZeldGeofenceInterface has no methods in this build yet");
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
