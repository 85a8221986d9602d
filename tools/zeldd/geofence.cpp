// IZeldGeofenceInterface (fused geofences) and IGeofenceInterface (plain geofences): circular
// fences kept in memory and checked against every location the root is given.
//
// How zeldd reads the records and arguments (the same in both families):
// - GeofenceRequest: value1 is the geofence id, point.value1 the centre's latitude and
//   point.value2 its longitude in degrees, value3 the radius in metres; the other fields are
//   kept as given.
// - GeofencePolygonRequest: value1 is the id, points the vertices (latitude, longitude); polygons
//   are stored and counted but never cause transitions.
// - GeofenceResult: value1 the id, value2 the outcome: 0 done, kIdInUse when adding an id that
//   exists, kUnknownId when removing, pausing or resuming one that does not, kFull when
//   kCapacity fences exist.
// - getGeofenceStatus(id) answers the fence's last transition: kUncertain before any location,
//   kEntered inside, kExited outside; kUnknownId for an id that does not exist.
// Fused family only:
// - gnssGeofenceTransitionCb(id, location, kEntered or kExited, location.timestampMillis) is
//   sent when a location crosses the edge of a circular fence that is not paused; the first
//   location inside a fence counts as entering, the first one outside sets the state silently.
// - pauseGeofence(id) and resumeGeofence(id, transitions) answer through gnssGeofencePauseCb and
//   gnssGeofenceResumeCb (id, outcome); the second argument of resumeGeofence is kept as the
//   fence's monitored transitions.
// - getCurrentLocation answers onGetCurrentLocationCb(0, last location, its timestampMillis, its
//   elapsed realtime in ns), or (-1, an empty location, 0, 0) before any location.
// - getGeofenceSize answers onGetGeofenceSizeCb({circles, polygons, paused, kCapacity}).
// - gnssGeofenceStatusCb, onGpsIntervalChangeCb and setGeofenceChrDataCallback are never sent.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>

#include <cmath>
#include <map>
#include <optional>

namespace zeldd {
namespace {

constexpr int32_t kEntered = 1;
constexpr int32_t kExited = 2;
constexpr int32_t kUncertain = 4;
constexpr int32_t kIdInUse = -1;
constexpr int32_t kUnknownId = -2;
constexpr int32_t kFull = -3;
constexpr size_t kCapacity = 100;

// Great-circle distance in metres.
double distanceMeters(double latitude1, double longitude1, double latitude2, double longitude2) {
  constexpr double kEarthRadius = 6371000.0;
  constexpr double kRadians = M_PI / 180.0;
  const double dLatitude = (latitude2 - latitude1) * kRadians;
  const double dLongitude = (longitude2 - longitude1) * kRadians;
  const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                   std::cos(latitude1 * kRadians) * std::cos(latitude2 * kRadians) *
                       std::sin(dLongitude / 2) * std::sin(dLongitude / 2);
  return 2 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, a)));
}

struct Fence {
  bool circle = true;
  double latitude = 0;
  double longitude = 0;
  double radius = 0;
  bool paused = false;
  int32_t monitored = kEntered | kExited;
  int32_t state = kUncertain;
};

struct Transition {
  int32_t id;
  int32_t transition;
};

// The fences of one family. Not thread-safe: the owner holds its lock.
class FenceStore {
 public:
  int32_t add(int32_t id, Fence fence) {
    if (fences_.count(id) != 0) return kIdInUse;
    if (fences_.size() >= kCapacity) return kFull;
    fences_.emplace(id, fence);
    return 0;
  }
  int32_t remove(int32_t id) { return fences_.erase(id) != 0 ? 0 : kUnknownId; }
  int32_t setPaused(int32_t id, bool paused, std::optional<int32_t> monitored = std::nullopt) {
    auto found = fences_.find(id);
    if (found == fences_.end()) return kUnknownId;
    found->second.paused = paused;
    if (monitored) found->second.monitored = *monitored;
    return 0;
  }
  int32_t state(int32_t id) const {
    auto found = fences_.find(id);
    return found == fences_.end() ? kUnknownId : found->second.state;
  }
  // Moves every live circle to the location's side of its edge; answers the crossings.
  std::vector<Transition> locate(const GnssLocation& location) {
    std::vector<Transition> crossings;
    for (auto& [id, fence] : fences_) {
      if (!fence.circle || fence.paused) continue;
      const bool inside = distanceMeters(fence.latitude, fence.longitude, location.latitudeDegrees,
                                         location.longitudeDegrees) <= fence.radius;
      const int32_t now = inside ? kEntered : kExited;
      const bool crossed = now != fence.state && (inside || fence.state != kUncertain);
      fence.state = now;
      if (crossed && (fence.monitored & now) != 0) crossings.push_back({id, now});
    }
    return crossings;
  }
  zeld::ZdGeofenceSize size() const {
    zeld::ZdGeofenceSize size;
    for (const auto& [id, fence] : fences_) {
      ++(fence.circle ? size.value1 : size.value2);
      if (fence.paused) ++size.value3;
    }
    size.value4 = static_cast<int32_t>(kCapacity);
    return size;
  }

 private:
  std::map<int32_t, Fence> fences_;
};

template <typename Request>
Fence circleOf(const Request& request) {
  return Fence{.latitude = request.point.value1,
               .longitude = request.point.value2,
               .radius = request.value3};
}

// ---------------------------------------------------------------------------------------------

class ZeldGeofence : public zeld::BnZeldGeofenceInterface {
 public:
  using Callback = zeld::IZeldGeofenceCallback;
  using Result = zeld::IZeldGeofenceCallback::GeofenceResult;

  explicit ZeldGeofence(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  // Called once, right after construction, when the object is owned by a shared_ptr.
  void listen() {
    std::weak_ptr<ZeldGeofence> self = ref<ZeldGeofence>();
    context_->addLocationListener([self](const GnssLocation& location) {
      if (auto fences = self.lock()) fences->onLocation(location);
    });
  }

  ndk::ScopedAStatus addGeofences(const std::vector<GeofenceRequest>& requests) override {
    log(__func__, requests);
    std::vector<Result> results;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const GeofenceRequest& request : requests) {
        results.push_back({request.value1, fences_.add(request.value1, circleOf(request))});
      }
    }
    callbacks_.forEach([&](Callback& callback) { (void)callback.geofenceAddResultCb(results); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus addPolygonGeofences(
      const std::vector<GeofencePolygonRequest>& requests) override {
    log(__func__, requests);
    std::vector<Result> results;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const GeofencePolygonRequest& request : requests) {
        results.push_back({request.value1, fences_.add(request.value1, Fence{.circle = false})});
      }
    }
    callbacks_.forEach([&](Callback& callback) { (void)callback.geofenceAddResultCb(results); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getCurrentLocation() override {
    log(__func__);
    std::optional<GnssLocation> last;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      last = lastLocation_;
    }
    const GnssLocation location = last.value_or(GnssLocation{});
    callbacks_.forEach([&](Callback& callback) {
      (void)callback.onGetCurrentLocationCb(last ? 0 : -1, location, location.timestampMillis,
                                            location.elapsedRealtime.timestampNs);
    });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getGeofenceSize() override {
    log(__func__);
    zeld::ZdGeofenceSize size;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      size = fences_.size();
    }
    callbacks_.forEach([&](Callback& callback) { (void)callback.onGetGeofenceSizeCb(size); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getGeofenceStatus(int32_t id, int32_t* state) override {
    log(__func__, id);
    std::lock_guard<std::mutex> lock(mutex_);
    *state = fences_.state(id);
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus pauseGeofence(int32_t id) override {
    log(__func__, id);
    const int32_t outcome = withLock([&] { return fences_.setPaused(id, true); });
    callbacks_.forEach(
        [&](Callback& callback) { (void)callback.gnssGeofencePauseCb(id, outcome); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus removeGeofences(const std::vector<int32_t>& ids) override {
    log(__func__, ids);
    std::vector<Result> results;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (int32_t id : ids) results.push_back({id, fences_.remove(id)});
    }
    callbacks_.forEach([&](Callback& callback) { (void)callback.geofenceRemoveResultCb(results); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus resumeGeofence(int32_t id, int32_t transitions) override {
    log(__func__, id, transitions);
    const int32_t outcome = withLock([&] { return fences_.setPaused(id, false, transitions); });
    callbacks_.forEach(
        [&](Callback& callback) { (void)callback.gnssGeofenceResumeCb(id, outcome); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus setGeofenceCallback(const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    callbacks_.add(callback);
    return ndk::ScopedAStatus::ok();
  }

 private:
  void onLocation(const GnssLocation& location) {
    std::vector<Transition> crossings;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      lastLocation_ = location;
      crossings = fences_.locate(location);
    }
    for (const Transition& crossing : crossings) {
      callbacks_.forEach([&](Callback& callback) {
        (void)callback.gnssGeofenceTransitionCb(crossing.id, location, crossing.transition,
                                                location.timestampMillis);
      });
    }
  }

  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IZeldGeofenceInterface", method, args...);
  }
  template <typename Change>
  int32_t withLock(Change change) {
    std::lock_guard<std::mutex> lock(mutex_);
    return change();
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  std::mutex mutex_;
  FenceStore fences_;
  std::optional<GnssLocation> lastLocation_;
};

// ---------------------------------------------------------------------------------------------

// The plain family keeps its own fences; it has no transition report.
class Geofence : public zeld::BnGeofenceInterface {
 public:
  using Callback = zeld::IGeofenceCallback;
  using Result = zeld::IGeofenceCallback::GeofenceResult;

  explicit Geofence(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  void listen() {
    std::weak_ptr<Geofence> self = ref<Geofence>();
    context_->addLocationListener([self](const GnssLocation& location) {
      if (auto fences = self.lock()) {
        std::lock_guard<std::mutex> lock(fences->mutex_);
        (void)fences->fences_.locate(location);
      }
    });
  }

  ndk::ScopedAStatus addGeofences(const std::vector<GeofenceRequest>& requests) override {
    log(__func__, requests);
    std::vector<Result> results;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const GeofenceRequest& request : requests) {
        results.push_back({request.value1, fences_.add(request.value1, circleOf(request))});
      }
    }
    callbacks_.forEach([&](Callback& callback) { (void)callback.geofenceAddResultCb(results); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus addPolygonGeofences(
      const std::vector<GeofencePolygonRequest>& requests) override {
    log(__func__, requests);
    std::vector<Result> results;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const GeofencePolygonRequest& request : requests) {
        results.push_back({request.value1, fences_.add(request.value1, Fence{.circle = false})});
      }
    }
    callbacks_.forEach([&](Callback& callback) { (void)callback.geofenceAddResultCb(results); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getGeofenceStatus(int32_t id, int32_t* state) override {
    log(__func__, id);
    std::lock_guard<std::mutex> lock(mutex_);
    *state = fences_.state(id);
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus removeGeofences(const std::vector<int32_t>& ids) override {
    log(__func__, ids);
    std::vector<Result> results;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (int32_t id : ids) results.push_back({id, fences_.remove(id)});
    }
    callbacks_.forEach([&](Callback& callback) { (void)callback.geofenceRemoveResultCb(results); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus setGeofenceCallback(const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    callbacks_.add(callback);
    return ndk::ScopedAStatus::ok();
  }

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IGeofenceInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  std::mutex mutex_;
  FenceStore fences_;
};

}  // namespace

std::shared_ptr<zeld::IZeldGeofenceInterface> makeZeldGeofence(std::shared_ptr<Context> context) {
  auto fences = ndk::SharedRefBase::make<ZeldGeofence>(std::move(context));
  fences->listen();
  return fences;
}

std::shared_ptr<zeld::IGeofenceInterface> makeGeofence(std::shared_ptr<Context> context) {
  auto fences = ndk::SharedRefBase::make<Geofence>(std::move(context));
  fences->listen();
  return fences;
}

}  // namespace zeldd
