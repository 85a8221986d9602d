// IZeldGeofenceInterface (fused geofences) and IGeofenceInterface (plain geofences): circular
// fences kept in memory and checked against every location the root is given.
//
// How zeldd reads the records and arguments (the same in both families):
// - GeofenceRequest: value1 is the geofence id, point.value1 the centre's latitude and
//   point.value2 its longitude in degrees, value3 the radius in metres; the other fields are
//   kept as given.
// - GeofencePolygonRequest: value1 is the id, points the vertices (latitude, longitude); polygons
//   are stored and counted but never cause transitions.
// - GeofenceResult: value1 the id, value2 the outcome: 0 done, kFenceIdInUse when adding an id that
//   exists, kFenceUnknownId when removing, pausing or resuming one that does not, kFenceFull when
//   kFenceCapacity fences exist.
// - getGeofenceStatus(id) answers the fence's last transition: kGeofenceUncertain before any
// location,
//   kGeofenceEntered inside, kGeofenceExited outside; kFenceUnknownId for an id that does not
//   exist.
// Fused family only:
// - gnssGeofenceTransitionCb(id, location, kGeofenceEntered or kGeofenceExited,
// location.timestampMillis) is
//   sent when a location crosses the edge of a circular fence that is not paused; the first
//   location inside a fence counts as entering, the first one outside sets the state silently.
// - pauseGeofence(id) and resumeGeofence(id, transitions) answer through gnssGeofencePauseCb and
//   gnssGeofenceResumeCb (id, outcome); the second argument of resumeGeofence is kept as the
//   fence's monitored transitions.
// - getCurrentLocation answers onGetCurrentLocationCb(0, last location, its timestampMillis, its
//   elapsed realtime in ns), or (-1, an empty location, 0, 0) before any location.
// - getGeofenceSize answers onGetGeofenceSizeCb({circles, polygons, paused, kFenceCapacity}).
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

const char* transitionName(int32_t state) {
  switch (state) {
    case kGeofenceEntered:
      return "inside (entered)";
    case kGeofenceExited:
      return "outside (exited)";
    default:
      return "uncertain";
  }
}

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
  int32_t monitored = kGeofenceEntered | kGeofenceExited;
  int32_t state = kGeofenceUncertain;
};

struct Transition {
  int32_t id;
  int32_t transition;
};

// The fences of one family. Not thread-safe: the owner holds its lock.
class FenceStore {
 public:
  int32_t add(int32_t id, Fence fence) {
    if (fences_.count(id) != 0) return kFenceIdInUse;
    if (fences_.size() >= static_cast<size_t>(kFenceCapacity)) return kFenceFull;
    fences_.emplace(id, fence);
    return 0;
  }
  int32_t remove(int32_t id) { return fences_.erase(id) != 0 ? 0 : kFenceUnknownId; }
  int32_t setPaused(int32_t id, bool paused, std::optional<int32_t> monitored = std::nullopt) {
    auto found = fences_.find(id);
    if (found == fences_.end()) return kFenceUnknownId;
    found->second.paused = paused;
    if (monitored) found->second.monitored = *monitored;
    return 0;
  }
  int32_t state(int32_t id) const {
    auto found = fences_.find(id);
    return found == fences_.end() ? kFenceUnknownId : found->second.state;
  }
  // Moves every live circle to the location's side of its edge; answers the crossings.
  std::vector<Transition> locate(const GnssLocation& location) {
    std::vector<Transition> crossings;
    for (auto& [id, fence] : fences_) {
      if (!fence.circle || fence.paused) continue;
      const bool inside = distanceMeters(fence.latitude, fence.longitude, location.latitudeDegrees,
                                         location.longitudeDegrees) <= fence.radius;
      const int32_t now = inside ? kGeofenceEntered : kGeofenceExited;
      const bool crossed = now != fence.state && (inside || fence.state != kGeofenceUncertain);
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
    size.value4 = kFenceCapacity;
    return size;
  }
  // For the dump: one line per fence.
  std::string describe() const {
    std::ostringstream out;
    out << "  fences: " << fences_.size() << " of " << kFenceCapacity << "\n";
    for (const auto& [id, fence] : fences_) {
      out << "    fence " << id << ": ";
      if (fence.circle) {
        out << "circle (" << fence.latitude << ", " << fence.longitude << ") radius "
            << fence.radius << " m, " << transitionName(fence.state);
      } else {
        out << "polygon";
      }
      out << (fence.paused ? ", paused" : ", active") << ", monitoring " << fence.monitored << "\n";
    }
    return out.str();
  }

 private:
  std::map<int32_t, Fence> fences_;
};

// What both families answer alike: adding circles and polygons, removing, status and the
// callback, each family's stub (`Stub`) with its own callback type. Thread-safe.
template <typename Stub, typename Callback>
class FenceFamily : public Stub {
 public:
  using Result = typename Callback::GeofenceResult;
  using GeofenceRequest = typename Stub::GeofenceRequest;
  using GeofencePolygonRequest = typename Stub::GeofencePolygonRequest;

  FenceFamily(std::shared_ptr<Context> context, const char* interfaceName)
      : context_(std::move(context)), interfaceName_(interfaceName) {}

  ndk::ScopedAStatus addGeofences(const std::vector<GeofenceRequest>& requests) override {
    log(__func__, requests);
    add(requests);
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus addPolygonGeofences(
      const std::vector<GeofencePolygonRequest>& requests) override {
    log(__func__, requests);
    add(requests);
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getGeofenceStatus(int32_t id, int32_t* state) override {
    log(__func__, id);
    *state = withFences([&](FenceStore& fences) { return fences.state(id); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus removeGeofences(const std::vector<int32_t>& ids) override {
    log(__func__, ids);
    std::vector<Result> results;
    withFences([&](FenceStore& fences) {
      for (int32_t id : ids) results.push_back({id, fences.remove(id)});
    });
    callbacks_.forEach(
        [=](Callback& callback) { return callback.geofenceRemoveResultCb(results); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus setGeofenceCallback(const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }

  // For the dump: the fences and the callbacks.
  std::string describe() {
    return withFences([](FenceStore& fences) { return fences.describe(); }) + callbacks_.describe();
  }

 protected:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall(interfaceName_, method, args...);
  }

  // Runs `use` on the fences under the family's lock, which also guards what a family keeps
  // beside them (a `use` that touches that is annotated REQUIRES(mutex_)).
  template <typename Use>
  auto withFences(Use use) {
    MutexLock lock(mutex_);
    return use(fences_);
  }

  CallbackSet<Callback> callbacks_;
  Mutex mutex_;  // the fences' lock; a derived family's own state is GUARDED_BY it too

 private:
  // Circles (GeofenceRequest) or polygons (GeofencePolygonRequest), answered with
  // geofenceAddResultCb.
  template <typename Request>
  void add(const std::vector<Request>& requests) {
    std::vector<Result> results;
    withFences([&](FenceStore& fences) {
      for (const Request& request : requests) {
        results.push_back({request.value1, fences.add(request.value1, fenceOf(request))});
      }
    });
    callbacks_.forEach([=](Callback& callback) { return callback.geofenceAddResultCb(results); });
  }

  template <typename Request>
  static Fence fenceOf(const Request& request) {
    if constexpr (requires { request.point; }) {
      return Fence{.latitude = request.point.value1,
                   .longitude = request.point.value2,
                   .radius = request.value3};
    } else {
      return Fence{.circle = false};
    }
  }

  const std::shared_ptr<Context> context_;
  const char* const interfaceName_;
  FenceStore fences_ GUARDED_BY(mutex_);
};

// ---------------------------------------------------------------------------------------------

class ZeldGeofence
    : public FenceFamily<zeld::BnZeldGeofenceInterface, zeld::IZeldGeofenceCallback> {
 public:
  using Callback = zeld::IZeldGeofenceCallback;

  explicit ZeldGeofence(std::shared_ptr<Context> context)
      : FenceFamily(std::move(context), "IZeldGeofenceInterface") {}

  ndk::ScopedAStatus getCurrentLocation() override {
    log(__func__);
    const std::optional<GnssLocation> last =
        withFences([&](FenceStore&) REQUIRES(mutex_) { return lastLocation_; });
    const GnssLocation location = last.value_or(GnssLocation{});
    callbacks_.forEach([=](Callback& callback) {
      return callback.onGetCurrentLocationCb(last ? 0 : -1, location, location.timestampMillis,
                                             location.elapsedRealtime.timestampNs);
    });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getGeofenceSize() override {
    log(__func__);
    const zeld::ZdGeofenceSize size = withFences([](FenceStore& fences) { return fences.size(); });
    callbacks_.forEach([=](Callback& callback) { return callback.onGetGeofenceSizeCb(size); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus pauseGeofence(int32_t id) override {
    log(__func__, id);
    const int32_t outcome =
        withFences([&](FenceStore& fences) { return fences.setPaused(id, true); });
    callbacks_.forEach(
        [=](Callback& callback) { return callback.gnssGeofencePauseCb(id, outcome); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus resumeGeofence(int32_t id, int32_t transitions) override {
    log(__func__, id, transitions);
    const int32_t outcome =
        withFences([&](FenceStore& fences) { return fences.setPaused(id, false, transitions); });
    callbacks_.forEach(
        [=](Callback& callback) { return callback.gnssGeofenceResumeCb(id, outcome); });
    return ndk::ScopedAStatus::ok();
  }

  void onLocation(const GnssLocation& location) {
    const std::vector<Transition> crossings = withFences([&](FenceStore& fences) REQUIRES(mutex_) {
      lastLocation_ = location;
      return fences.locate(location);
    });
    for (const Transition& crossing : crossings) {
      callbacks_.forEach([=](Callback& callback) {
        return callback.gnssGeofenceTransitionCb(crossing.id, location, crossing.transition,
                                                 location.timestampMillis);
      });
    }
  }

 private:
  std::optional<GnssLocation> lastLocation_ GUARDED_BY(mutex_);
};

// The plain family keeps its own fences; it has no transition report.
class Geofence : public FenceFamily<zeld::BnGeofenceInterface, zeld::IGeofenceCallback> {
 public:
  explicit Geofence(std::shared_ptr<Context> context)
      : FenceFamily(std::move(context), "IGeofenceInterface") {}

  // Moves the fences' states, which getGeofenceStatus answers.
  void onLocation(const GnssLocation& location) {
    (void)withFences([&](FenceStore& fences) { return fences.locate(location); });
  }
};

}  // namespace

std::shared_ptr<zeld::IZeldGeofenceInterface> makeZeldGeofence(std::shared_ptr<Context> context) {
  auto fences = makeServed<ZeldGeofence>(context);
  describeInDump(*context, "IZeldGeofenceInterface", fences);
  listenToLocations(*context, fences);
  return fences;
}

std::shared_ptr<zeld::IGeofenceInterface> makeGeofence(std::shared_ptr<Context> context) {
  auto fences = makeServed<Geofence>(context);
  describeInDump(*context, "IGeofenceInterface", fences);
  listenToLocations(*context, fences);
  return fences;
}

}  // namespace zeldd
