// A client's geofence logic, kept apart from main() so that a unit test can run it against
// mocks: it reaches the daemon's fused geofence feature, registers its callback, adds circular
// fences, and keeps which fences the device is inside as the daemon reports transitions.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/BnZeldGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace example {

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;

// Transitions as the daemon reports them in gnssGeofenceTransitionCb.
inline constexpr int32_t kEntered = 1;
inline constexpr int32_t kExited = 2;

enum class FenceState { kUnknown, kPending, kRejected, kInside, kOutside };

class FenceWatcher {
 public:
  FenceWatcher();
  ~FenceWatcher();
  FenceWatcher(const FenceWatcher&) = delete;
  FenceWatcher& operator=(const FenceWatcher&) = delete;

  // Reaches the fused geofence feature of `root` and registers the watcher's callback; false
  // (with the reason in error()) when the daemon has no such feature or refuses either call.
  bool start(const std::shared_ptr<zeld::IZeldLbs>& root);

  // Asks for a circular fence; it is kPending until the daemon answers the add.
  bool watch(int32_t id, double latitude, double longitude, double radiusMeters);

  FenceState state(int32_t id) const;
  const std::string& error() const { return error_; }

 private:
  class Callback;
  void added(int32_t id, int32_t outcome);
  void crossed(int32_t id, int32_t transition);

  std::shared_ptr<Callback> callback_;
  std::shared_ptr<zeld::IZeldGeofenceInterface> fences_;
  std::string error_;
  mutable std::mutex mutex_;  // the callback runs on binder threads
  std::map<int32_t, FenceState> states_;
};

}  // namespace example
