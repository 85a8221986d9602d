// IMMInterface: keeps the map-matching data it is sent (sendMMData, sendPdrMMData). Diagnostic
// commands kRequestMapMatching and kRequestPdrMapMatching ask every callback for data around the
// last location the root was given: onMmDataRequest / onPDRMmDataRequest(latitude, longitude,
// kRadiusMeters).
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>

namespace zeldd {
namespace {

constexpr int32_t kRadiusMeters = 500;

// Holds a strong pointer to the shared Context, while the Context reaches this object only through
// weak pointers, so the two never keep each other alive.
class MapMatching : public zeld::BnMMInterface {
 public:
  using Callback = zeld::IMMCallback;

  explicit MapMatching(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus registerMMCallback(const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }
  ndk::ScopedAStatus sendMMData(const std::vector<uint8_t>& data) override {
    log(__func__, data);
    MutexLock lock(mutex_);
    // Replaces the whole previous blob rather than appending: 10 bytes followed by 4 leaves 4, and
    // an empty vector leaves nothing.
    data_ = data;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus sendPdrMMData(const std::vector<uint8_t>& data) override {
    log(__func__, data);
    MutexLock lock(mutex_);
    pdrData_ = data;
    return ndk::ScopedAStatus::ok();
  }

  // Runs from the listener set up by listenToLocations; only the newest location is kept, for a
  // later request().
  void onLocation(const GnssLocation& location) {
    MutexLock lock(mutex_);
    last_ = location;
  }
  // Before the first onLocation, last_ is a default-constructed GnssLocation, and its coordinates
  // are what the callbacks receive.
  void request(bool forPdr) {
    GnssLocation last;
    {
      // Copy under the lock and release it before the callbacks run, so a client that answers at
      // once with sendMMData is not blocked on mutex_.
      MutexLock lock(mutex_);
      last = last_;
    }
    callbacks_.forEach([=](Callback& callback) {
      if (forPdr) {
        return callback.onPDRMmDataRequest(last.latitudeDegrees, last.longitudeDegrees,
                                           kRadiusMeters);
      } else {
        return callback.onMmDataRequest(last.latitudeDegrees, last.longitudeDegrees, kRadiusMeters);
      }
    });
  }

  std::string describe() const { return callbacks_.describe(); }  // for the dump

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IMMInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  Mutex mutex_;
  std::vector<uint8_t> data_ GUARDED_BY(mutex_);
  std::vector<uint8_t> pdrData_ GUARDED_BY(mutex_);
  GnssLocation last_ GUARDED_BY(mutex_);
};

}  // namespace

std::shared_ptr<zeld::IMMInterface> makeMapMatching(std::shared_ptr<Context> context) {
  auto object = makeServed<MapMatching>(context);
  describeInDump(*context, "IMMInterface", object);
  listenToLocations(*context, object);
  // The Context stores the command handlers and the object owns the Context, so capturing `object`
  // itself would form a cycle that is never freed.
  std::weak_ptr<MapMatching> weak = object;
  context->addCommand(kRequestMapMatching, [weak] {
    // lock() keeps the object alive until request() returns; once the object is gone, the command
    // does nothing.
    if (auto alive = weak.lock()) alive->request(false);
  });
  context->addCommand(kRequestPdrMapMatching, [weak] {
    if (auto alive = weak.lock()) alive->request(true);
  });
  return object;
}

}  // namespace zeldd
