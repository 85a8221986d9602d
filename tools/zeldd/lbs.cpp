// IZeldLbs, the root: hands out one object of each feature, keeps the latest device and context
// state it is told, and passes every injected location on to the features.
//
// How zeldd reads the root's arguments:
// - injectLocation(int, GnssLocation): the int is the location's source and is only kept; the
//   location is the device's current fix and reaches every feature (geofence transitions,
//   batching).
// - sendKtNLPLocation: each fix of the batch is treated like an injected location, in order.
// - the send* state methods: the latest value of each is kept; none of them triggers a report.
// - getSupportAblity answers kCapabilities: bit i set for the feature whose getter has code i+2,
//   so all sixteen low bits, since zeldd serves every feature.
// - sendMapMatchingResult answers true (the result is accepted).
// - registerLbsServiceCallback keeps every callback until its client dies; zeldd sends no root
//   callback reports on its own.
#include "zeldd.h"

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
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbsCallback.h>

#include <unistd.h>

#include <cerrno>

namespace zeldd {
namespace {

constexpr int32_t kCapabilities = 0xFFFF;

// The latest value of everything the root is told.
struct DeviceState {
  int32_t batteryState = 0;
  int32_t screenState = 0;
  int32_t roamingState = 0;
  int32_t navigatingState = 0;
  int32_t hdGnssMode = 0;
  int32_t mccCode = 0;
  int32_t cityCode = 0;
  int32_t locationSource = 0;
  int32_t locationSourceStatus = 0;
  std::vector<int32_t> vetraDynamicConfig;
  int32_t vetraExtraInfoKind = 0;
  std::vector<int32_t> vetraExtraInfo;
  std::vector<int32_t> nlpStatus;
  int32_t injectedLocationSource = 0;
  GnssLocation lastLocation;
  zeld::NlpLocation hereWifiLocation;
  int32_t quickTtffKind = 0;
  zeld::NlpLocation quickTtffLocation;
  std::vector<zeld::WlanApLocationInfo> accessPoints;
  zeld::CorvaneStatus corvaneCleanedUp{};
};

class Lbs : public zeld::BnZeldLbs {
 public:
  explicit Lbs(std::shared_ptr<Context> context)
      : context_(std::move(context)),
        cellBatching_(makeCellBatching(context_)),
        cellFence_(makeCellFence(context_)),
        diagnostic_(makeDiagnostic(context_)),
        eeData_(makeGnssEEData(context_)),
        flpBatching_(makeFlpBatching(context_)),
        zeldGeofence_(makeZeldGeofence(context_)),
        zeldGnss_(makeZeldGnss(context_)),
        geofence_(makeGeofence(context_)),
        gnssBatching_(makeGnssBatching(context_)),
        interference_(makeInterference(context_)),
        mapMatching_(makeMapMatching(context_)),
        offlineDb_(makeOfflineDb(context_)),
        pdr_(makePdr(context_)),
        remoteVehicle_(makeRemoteVehicle(context_)),
        sdm_(makeSdm(context_)),
        wififence_(makeWififence(context_)) {}

  ndk::ScopedAStatus cleanUpCorvane(zeld::CorvaneStatus status) override {
    log(__func__, status);
    return update([&](DeviceState& state) { state.corvaneCleanedUp = status; });
  }

  // The getters: each answers the one object of its feature.
  ndk::ScopedAStatus getCellBatchingInterface(
      std::shared_ptr<zeld::ICellBatchingInterface>* out) override {
    return answer(__func__, cellBatching_, out);
  }
  ndk::ScopedAStatus getCellFenceInterface(
      std::shared_ptr<zeld::ICellFenceInterface>* out) override {
    return answer(__func__, cellFence_, out);
  }
  ndk::ScopedAStatus getDiagnosticInterface(
      std::shared_ptr<zeld::IDiagnosticInterface>* out) override {
    return answer(__func__, diagnostic_, out);
  }
  ndk::ScopedAStatus getExtensionEEData(std::shared_ptr<zeld::IGnssEEData>* out) override {
    return answer(__func__, eeData_, out);
  }
  ndk::ScopedAStatus getFlpLocationBatchingInterface(
      std::shared_ptr<zeld::IFlpLocationBatchingInterface>* out) override {
    return answer(__func__, flpBatching_, out);
  }
  ndk::ScopedAStatus getZeldGeofenceInterface(
      std::shared_ptr<zeld::IZeldGeofenceInterface>* out) override {
    return answer(__func__, zeldGeofence_, out);
  }
  ndk::ScopedAStatus getZeldGnssInterface(std::shared_ptr<zeld::IZeldGnssInterface>* out) override {
    return answer(__func__, zeldGnss_, out);
  }
  ndk::ScopedAStatus getGeofenceInterface(std::shared_ptr<zeld::IGeofenceInterface>* out) override {
    return answer(__func__, geofence_, out);
  }
  ndk::ScopedAStatus getGnssBatchingInterface(
      std::shared_ptr<zeld::IGnssBatchingInterface>* out) override {
    return answer(__func__, gnssBatching_, out);
  }
  ndk::ScopedAStatus getInterferenceWeakInterface(
      std::shared_ptr<zeld::IInterferenceWeakInterface>* out) override {
    return answer(__func__, interference_, out);
  }
  ndk::ScopedAStatus getMMInterface(std::shared_ptr<zeld::IMMInterface>* out) override {
    return answer(__func__, mapMatching_, out);
  }
  ndk::ScopedAStatus getOfflineDbInterface(
      std::shared_ptr<zeld::IOfflineDbInterface>* out) override {
    return answer(__func__, offlineDb_, out);
  }
  ndk::ScopedAStatus getPDRInterface(std::shared_ptr<zeld::IPDRInterface>* out) override {
    return answer(__func__, pdr_, out);
  }
  ndk::ScopedAStatus getRemoteVehicleInterface(
      std::shared_ptr<zeld::IRemoteVehicleInterface>* out) override {
    return answer(__func__, remoteVehicle_, out);
  }
  ndk::ScopedAStatus getSDMInterface(std::shared_ptr<zeld::ISDMInterface>* out) override {
    return answer(__func__, sdm_, out);
  }
  ndk::ScopedAStatus getWififenceInterface(
      std::shared_ptr<zeld::IWififenceInterface>* out) override {
    return answer(__func__, wififence_, out);
  }

  ndk::ScopedAStatus injectLocation(int32_t source, const GnssLocation& location) override {
    log(__func__, source, location);
    (void)update([&](DeviceState& state) {
      state.injectedLocationSource = source;
      state.lastLocation = location;
    });
    context_->publishLocation(location);
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus registerLbsServiceCallback(
      const std::shared_ptr<zeld::IZeldLbsCallback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }

  ndk::ScopedAStatus sendBatteryState(int32_t value) override {
    log(__func__, value);
    return update([&](DeviceState& state) { state.batteryState = value; });
  }
  ndk::ScopedAStatus sendCityCode(int32_t value) override {
    log(__func__, value);
    return update([&](DeviceState& state) { state.cityCode = value; });
  }
  ndk::ScopedAStatus sendHDGnssMode(int32_t value) override {
    log(__func__, value);
    return update([&](DeviceState& state) { state.hdGnssMode = value; });
  }
  ndk::ScopedAStatus sendHereWifiLocation(const zeld::NlpLocation& location) override {
    log(__func__, location);
    return update([&](DeviceState& state) { state.hereWifiLocation = location; });
  }
  ndk::ScopedAStatus sendVetraDynamicConfig(int32_t a, int32_t b, int32_t c, int32_t d) override {
    log(__func__, a, b, c, d);
    return update([&](DeviceState& state) { state.vetraDynamicConfig = {a, b, c, d}; });
  }
  ndk::ScopedAStatus sendVetraExtraInfo(int32_t kind, const std::vector<int32_t>& info) override {
    log(__func__, kind, info);
    return update([&](DeviceState& state) {
      state.vetraExtraInfoKind = kind;
      state.vetraExtraInfo = info;
    });
  }
  ndk::ScopedAStatus sendKtNLPLocation(const std::vector<GnssLocation>& locations) override {
    log(__func__, locations);
    for (const GnssLocation& location : locations) {
      (void)update([&](DeviceState& state) { state.lastLocation = location; });
      context_->publishLocation(location);
    }
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus sendKtNLPStatus(const std::vector<int32_t>& status) override {
    log(__func__, status);
    return update([&](DeviceState& state) { state.nlpStatus = status; });
  }
  ndk::ScopedAStatus sendLocationSourceStatus(int32_t source, int32_t status) override {
    log(__func__, source, status);
    return update([&](DeviceState& state) {
      state.locationSource = source;
      state.locationSourceStatus = status;
    });
  }
  ndk::ScopedAStatus sendMapMatchingResult(int64_t time, double latitude, double longitude,
                                           double bearing, int32_t kind, bool* accepted) override {
    log(__func__, time, latitude, longitude, bearing, kind);
    *accepted = true;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus sendMapNavigatingState(int32_t value) override {
    log(__func__, value);
    return update([&](DeviceState& state) { state.navigatingState = value; });
  }
  ndk::ScopedAStatus sendMccCode(int32_t value) override {
    log(__func__, value);
    return update([&](DeviceState& state) { state.mccCode = value; });
  }
  ndk::ScopedAStatus sendNetworkRoamingState(int32_t value) override {
    log(__func__, value);
    return update([&](DeviceState& state) { state.roamingState = value; });
  }
  ndk::ScopedAStatus sendQuickTtffLocation(int32_t kind,
                                           const zeld::NlpLocation& location) override {
    log(__func__, kind, location);
    return update([&](DeviceState& state) {
      state.quickTtffKind = kind;
      state.quickTtffLocation = location;
    });
  }
  ndk::ScopedAStatus sendScreenState(int32_t value) override {
    log(__func__, value);
    return update([&](DeviceState& state) { state.screenState = value; });
  }
  ndk::ScopedAStatus sendWlanApLocationInfo(
      const std::vector<zeld::WlanApLocationInfo>& accessPoints) override {
    log(__func__, accessPoints);
    return update([&](DeviceState& state) { state.accessPoints = accessPoints; });
  }
  ndk::ScopedAStatus getSupportAblity(int32_t* capabilities) override {
    log(__func__);
    *capabilities = kCapabilities;
    return ndk::ScopedAStatus::ok();
  }

  // The daemon's whole state, for `zeldctl dump`: the calls counted and every feature's section.
  // With the first argument "fault", a run-time fault command instead (`zeldctl fault`).
  binder_status_t dump(int fd, const char** args, uint32_t numArgs) override {
    std::string text;
    binder_status_t answered = STATUS_OK;
    if (numArgs > 0 && std::string_view(args[0]) == "fault") {
      answered = Faults::instance().runCommand(std::vector<std::string>(args + 1, args + numArgs),
                                               AIBinder_getCallingUid(), &text);
    } else {
      text = context_->dump();
    }
    for (size_t written = 0; written < text.size();) {
      const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return STATUS_FAILED_TRANSACTION;
      written += static_cast<size_t>(n);
    }
    return answered;
  }

  // The root's own section: the latest device state it was told, and the callbacks.
  std::string describe() {
    std::ostringstream out;
    {
      MutexLock lock(mutex_);
      const DeviceState& s = state_;
      out << "  battery " << s.batteryState << ", screen " << s.screenState << ", roaming "
          << s.roamingState << ", navigating " << s.navigatingState << ", hd gnss mode "
          << s.hdGnssMode << ", mcc " << s.mccCode << ", city " << s.cityCode << "\n"
          << "  last location: (" << s.lastLocation.latitudeDegrees << ", "
          << s.lastLocation.longitudeDegrees << "), source " << s.injectedLocationSource << "\n"
          << "  access points: " << s.accessPoints.size() << "\n";
    }
    return out.str() + callbacks_.describe();
  }

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IZeldLbs", method, args...);
  }

  template <typename Feature>
  ndk::ScopedAStatus answer(std::string_view method, const std::shared_ptr<Feature>& feature,
                            std::shared_ptr<Feature>* out) const {
    log(method);
    *out = feature;
    return ndk::ScopedAStatus::ok();
  }

  template <typename Change>
  ndk::ScopedAStatus update(Change change) {
    MutexLock lock(mutex_);
    change(state_);
    return ndk::ScopedAStatus::ok();
  }

  const std::shared_ptr<Context> context_;
  const std::shared_ptr<zeld::ICellBatchingInterface> cellBatching_;
  const std::shared_ptr<zeld::ICellFenceInterface> cellFence_;
  const std::shared_ptr<zeld::IDiagnosticInterface> diagnostic_;
  const std::shared_ptr<zeld::IGnssEEData> eeData_;
  const std::shared_ptr<zeld::IFlpLocationBatchingInterface> flpBatching_;
  const std::shared_ptr<zeld::IZeldGeofenceInterface> zeldGeofence_;
  const std::shared_ptr<zeld::IZeldGnssInterface> zeldGnss_;
  const std::shared_ptr<zeld::IGeofenceInterface> geofence_;
  const std::shared_ptr<zeld::IGnssBatchingInterface> gnssBatching_;
  const std::shared_ptr<zeld::IInterferenceWeakInterface> interference_;
  const std::shared_ptr<zeld::IMMInterface> mapMatching_;
  const std::shared_ptr<zeld::IOfflineDbInterface> offlineDb_;
  const std::shared_ptr<zeld::IPDRInterface> pdr_;
  const std::shared_ptr<zeld::IRemoteVehicleInterface> remoteVehicle_;
  const std::shared_ptr<zeld::ISDMInterface> sdm_;
  const std::shared_ptr<zeld::IWififenceInterface> wififence_;

  CallbackSet<zeld::IZeldLbsCallback> callbacks_;
  Mutex mutex_;
  DeviceState state_ GUARDED_BY(mutex_);
};

}  // namespace

std::shared_ptr<zeld::IZeldLbs> makeLbs(std::shared_ptr<Context> context) {
  auto object = makeServed<Lbs>(context);
  describeInDump(*context, "IZeldLbs", object);
  return object;
}

}  // namespace zeldd
