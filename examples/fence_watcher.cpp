/*
 * Keeps a map from fence id to state, filled by watch() on the caller's thread and moved on by the
 * daemon's reports. A report enters through Callback, which passes it to added() or crossed()
 * while it still has a watcher. start() has to succeed before watch(), which calls through the
 * interface pointer start() obtains. Locks nest in one order, the callback's mutex first and then
 * the watcher's.
 */
#include "fence_watcher.h"

#include <vector>

namespace example {

// Forwards the daemon's reports to the watcher while it lives; the daemon may hold the
// callback longer than the watcher exists.
class FenceWatcher::Callback : public zeld::BnZeldGeofenceCallback {
 public:
  explicit Callback(FenceWatcher* watcher) : watcher_(watcher) {}
  // Takes the same mutex that a report holds while it is forwarded, so this waits for a report in
  // progress; once it returns, no later report reaches the watcher.
  void detach() {
    std::lock_guard<std::mutex> lock(mutex_);
    watcher_ = nullptr;
  }

  ndk::ScopedAStatus geofenceAddResultCb(
      const std::vector<zeld::IZeldGeofenceCallback::GeofenceResult>& results) override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& result : results) {
      // Checked under the lock for each result, so a batch that arrives after detach() is dropped
      // and still answered with ok.
      if (watcher_ != nullptr) watcher_->added(result.value1, result.value2);
    }
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus gnssGeofenceTransitionCb(int32_t id,
                                              const ::aidl::android::hardware::gnss::GnssLocation&,
                                              int32_t transition, int64_t) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (watcher_ != nullptr) watcher_->crossed(id, transition);
    return ndk::ScopedAStatus::ok();
  }

  // Reports the watcher does not follow.
  ndk::ScopedAStatus geofenceRemoveResultCb(
      const std::vector<zeld::IZeldGeofenceCallback::GeofenceResult>&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus gnssGeofencePauseCb(int32_t, int32_t) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus gnssGeofenceResumeCb(int32_t, int32_t) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus gnssGeofenceStatusCb(
      int32_t, const ::aidl::android::hardware::gnss::GnssLocation&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onGetCurrentLocationCb(int32_t,
                                            const ::aidl::android::hardware::gnss::GnssLocation&,
                                            int64_t, int64_t) override {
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

 private:
  std::mutex mutex_;
  FenceWatcher* watcher_;
};

// Callback just stores the pointer here, so it does not matter that the watcher's later members
// are not yet constructed.
FenceWatcher::FenceWatcher() : callback_(ndk::SharedRefBase::make<Callback>(this)) {}

// Runs before the members are destroyed, so a report still being forwarded finds the mutex and the
// map intact.
FenceWatcher::~FenceWatcher() { callback_->detach(); }

bool FenceWatcher::start(const std::shared_ptr<zeld::IZeldLbs>& root) {
  ndk::ScopedAStatus status = root->getZeldGeofenceInterface(&fences_);
  if (!status.isOk()) {
    error_ = "getZeldGeofenceInterface: " + status.getDescription();
    return false;
  }
  // An ok status with a null interface means the feature is absent, which is a different failure
  // from a refused call.
  if (!fences_) {
    error_ = "the daemon has no fused geofence feature";
    return false;
  }
  status = fences_->setGeofenceCallback(callback_);
  if (!status.isOk()) {
    error_ = "setGeofenceCallback: " + status.getDescription();
    return false;
  }
  return true;
}

bool FenceWatcher::watch(int32_t id, double latitude, double longitude, double radiusMeters) {
  zeld::IZeldGeofenceInterface::GeofenceRequest request;
  request.value1 = id;
  request.point.value1 = latitude;
  request.point.value2 = longitude;
  request.value3 = radiusMeters;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the request goes out: added() ignores ids it cannot find, so an answer
    // arriving before addGeofences() returns would otherwise be lost. The lock is released before
    // the call so that such an answer can take it.
    states_[id] = FenceState::kPending;
  }
  ndk::ScopedAStatus status = fences_->addGeofences({request});
  if (!status.isOk()) {
    error_ = "addGeofences: " + status.getDescription();
    std::lock_guard<std::mutex> lock(mutex_);
    states_.erase(id);
    return false;
  }
  return true;
}

FenceState FenceWatcher::state(int32_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = states_.find(id);
  return found == states_.end() ? FenceState::kUnknown : found->second;
}

void FenceWatcher::added(int32_t id, int32_t outcome) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = states_.find(id);
  // Just the first answer to a pending fence counts. If a transition came first and made it
  // kInside, a late success does not put it back to kOutside.
  if (found == states_.end() || found->second != FenceState::kPending) return;
  // Outcome 0 accepts the fence, which counts as outside until an entry is reported; any other
  // value, such as -3, rejects it.
  found->second = outcome == 0 ? FenceState::kOutside : FenceState::kRejected;
}

void FenceWatcher::crossed(int32_t id, int32_t transition) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = states_.find(id);
  if (found == states_.end() || found->second == FenceState::kRejected) return;
  // A transition other than these two leaves the state as it was.
  if (transition == kEntered) found->second = FenceState::kInside;
  if (transition == kExited) found->second = FenceState::kOutside;
}

}  // namespace example
