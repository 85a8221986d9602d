// What zeldd's services share: the call log, the bus on which injected locations reach the
// features that react to them, and the set of callbacks a feature reports to.
//
// Each feature lives in its own file and is created by its make<Feature>() function below;
// the root (lbs.cpp) hands out the objects and feeds them the locations it is given.
#pragma once

#include "zeldd_readings.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/CellTrajectoryData.h>
#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>

#include "callbacks.h"
#include "served.h"
#include "thread_annotations.h"

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {
class ICellBatchingInterface;
class ICellFenceInterface;
class IDiagnosticInterface;
class IFlpLocationBatchingInterface;
class IGeofenceInterface;
class IGnssBatchingInterface;
class IGnssEEData;
class IInterferenceWeakInterface;
class IMMInterface;
class IOfflineDbInterface;
class IPDRInterface;
class IRemoteVehicleInterface;
class ISDMInterface;
class IWififenceInterface;
class IZeldGeofenceInterface;
class IZeldGnssInterface;
class IZeldLbs;
}  // namespace aidl::vendor::tavlo::hardware::zeld

namespace zeldd {

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;
using ::aidl::android::hardware::gnss::GnssLocation;

// ---------------------------------------------------------------------------------------------
// Argument text for the dump: numbers as numbers, strings quoted, records by their
// toString(), vectors by their elements.

inline void appendValue(std::ostringstream& out, const std::string& value) {
  out << '"' << value << '"';
}
inline void appendValue(std::ostringstream& out, bool value) { out << (value ? "true" : "false"); }
inline void appendValue(std::ostringstream& out, char16_t value) {
  out << static_cast<uint32_t>(value);
}
template <typename T>
requires std::is_arithmetic_v<T> || std::is_enum_v<T>
void appendValue(std::ostringstream& out, T value) {
  if constexpr (std::is_enum_v<T>) {
    out << static_cast<int64_t>(value);
  } else if constexpr (sizeof(T) == 1) {
    out << static_cast<int>(value);  // bytes as numbers, not characters
  } else {
    out << value;
  }
}
template <typename T>
requires requires(const T& value) { value.toString(); }
void appendValue(std::ostringstream& out, const T& value) { out << value.toString(); }
template <typename T>
void appendValue(std::ostringstream& out, const std::shared_ptr<T>& value) {
  out << (value ? "<binder>" : "null");
}
template <typename T>
void appendValue(std::ostringstream& out, const std::vector<T>& values) {
  out << '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out << ", ";
    appendValue(out, values[i]);
  }
  out << ']';
}

// "1, \"text\", [2, 3]"
template <typename... Args>
std::string describeArguments(const Args&... args) {
  std::ostringstream out;
  bool first = true;
  [[maybe_unused]] auto append = [&](const auto& value) {
    if (!first) out << ", ";
    first = false;
    appendValue(out, value);
  };
  (append(args), ...);
  return out.str();
}

// ---------------------------------------------------------------------------------------------

// State every service of the daemon shares. Thread-safe.
class Context {
 public:
  using LocationListener = std::function<void(const GnssLocation&)>;

  // Counts the call for the dump (--verbose logs calls through the stubs' log hooks, see
  // logServedCalls).
  template <typename... Args>
  void logCall(std::string_view interfaceName, std::string_view method, const Args&...) const {
    countCall(interfaceName, method);
  }

  // The dump (`zeldctl dump`): the calls counted, then every section in the order added, each a
  // title line and the lines its `describe` answers at the time of the dump.
  void addDumpSection(std::string title, std::function<std::string()> describe);
  std::string dump() const;

  // Diagnostic commands other features answer: DiagnosticRequest.value1 selects the handler.
  void addCommand(int32_t command, std::function<void()> handler);
  bool runCommand(int32_t command) const;  // false when no feature answers `command`

  // Every location the root is given reaches each listener, in the order they were added.
  void addLocationListener(LocationListener listener);
  void publishLocation(const GnssLocation& location) const;

 private:
  void countCall(std::string_view interfaceName, std::string_view method) const;

  // Not held while a listener, a command or a section's `describe` runs: those take their
  // objects' own locks.
  mutable Mutex mutex_;
  // By "IZeldLbs.injectLocation".
  mutable std::map<std::string, uint64_t, std::less<>> calls_ GUARDED_BY(mutex_);
  std::vector<std::pair<std::string, std::function<std::string()>>> sections_ GUARDED_BY(mutex_);
  std::vector<LocationListener> listeners_ GUARDED_BY(mutex_);
  std::vector<std::pair<int32_t, std::function<void()>>> commands_ GUARDED_BY(mutex_);
};

// Subscribes `object` (with an onLocation(const GnssLocation&) member) to the root's locations
// without keeping it alive.
template <typename Object>
void listenToLocations(Context& context, const std::shared_ptr<Object>& object) {
  std::weak_ptr<Object> weak = object;
  context.addLocationListener([weak](const GnssLocation& location) {
    if (auto alive = weak.lock()) alive->onLocation(location);
  });
}

// Adds `object`'s section to the dump, under `title`, without keeping the object alive: the
// object answers its lines with `std::string describe() const`.
template <typename Object>
void describeInDump(Context& context, std::string title, const std::shared_ptr<Object>& object) {
  std::weak_ptr<Object> weak = object;
  context.addDumpSection(std::move(title), [weak] {
    auto alive = weak.lock();
    return alive ? alive->describe() : std::string("  (gone)\n");
  });
}

// ---------------------------------------------------------------------------------------------

// A cell trajectory point made from a location, as cell fences and cell batching record them:
// value1 the point's index, value2 and value3 latitude and longitude in millionths of a degree;
// the four chars stay 0 (zeldd sees no cells).
inline zeld::CellTrajectoryData trajectoryPointOf(const GnssLocation& location, int32_t index) {
  zeld::CellTrajectoryData point;
  point.value1 = index;
  point.value2 = static_cast<int32_t>(location.latitudeDegrees * 1e6);
  point.value3 = static_cast<int32_t>(location.longitudeDegrees * 1e6);
  return point;
}

// With --verbose: one line on stderr for every call the services answer, from the stubs' log
// hooks: "zeldd: IZeldLbs.sendBatteryState(50) -> ok (pid 4242, 0.02 ms)". Set before the
// root is published.
void logServedCalls();

// ---------------------------------------------------------------------------------------------
// The services, one file each.

std::shared_ptr<zeld::IZeldLbs> makeLbs(std::shared_ptr<Context> context);

std::shared_ptr<zeld::IZeldGeofenceInterface> makeZeldGeofence(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IGeofenceInterface> makeGeofence(std::shared_ptr<Context> context);
std::shared_ptr<zeld::ICellFenceInterface> makeCellFence(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IWififenceInterface> makeWififence(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IGnssBatchingInterface> makeGnssBatching(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IFlpLocationBatchingInterface> makeFlpBatching(
    std::shared_ptr<Context> context);
std::shared_ptr<zeld::ICellBatchingInterface> makeCellBatching(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IZeldGnssInterface> makeZeldGnss(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IGnssEEData> makeGnssEEData(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IInterferenceWeakInterface> makeInterference(
    std::shared_ptr<Context> context);
std::shared_ptr<zeld::IRemoteVehicleInterface> makeRemoteVehicle(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IPDRInterface> makePdr(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IMMInterface> makeMapMatching(std::shared_ptr<Context> context);
std::shared_ptr<zeld::ISDMInterface> makeSdm(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IOfflineDbInterface> makeOfflineDb(std::shared_ptr<Context> context);
std::shared_ptr<zeld::IDiagnosticInterface> makeDiagnostic(std::shared_ptr<Context> context);

}  // namespace zeldd
