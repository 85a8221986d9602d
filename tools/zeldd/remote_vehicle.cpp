// IRemoteVehicleInterface: keeps the latest remote location, sensor and vehicle data; a message
// sent with sendMsgToPhone comes back to every callback as sendMsgToVehCallback("echo: <text>").
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>

namespace zeldd {
namespace {

class RemoteVehicle : public zeld::BnRemoteVehicleInterface {
 public:
  using Callback = zeld::IRemoteVehicleCallback;

  explicit RemoteVehicle(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus registerRemoteVehicleCallback(
      const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }
  // The echo goes out inside this call, before the sender gets its reply: "hi" reaches the
  // callbacks as "echo: hi". The answer is ok whatever the callbacks return, and mutex_ is not
  // taken because no guarded field is touched.
  ndk::ScopedAStatus sendMsgToPhone(const std::string& message) override {
    log(__func__, message);
    callbacks_.forEach(
        [=](Callback& callback) { return callback.sendMsgToVehCallback("echo: " + message); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus sendRemoteGnssLocation(const RemoteGnssLocation& location) override {
    log(__func__, location);
    MutexLock lock(mutex_);
    location_ = location;
    return ndk::ScopedAStatus::ok();
  }
  // Only `data` is stored; the stored length is that of the vector, not `count`.
  ndk::ScopedAStatus sendRemoteSensorData(int32_t kind, int32_t count,
                                          const std::vector<RemoteSensorData>& data) override {
    log(__func__, kind, count, data);
    MutexLock lock(mutex_);
    sensorData_ = data;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus sendRemoteVehicleData(const std::vector<RemoteVehicleData>& data) override {
    log(__func__, data);
    MutexLock lock(mutex_);
    // Each call replaces the full list: three records followed by one leaves one.
    vehicleData_ = data;
    return ndk::ScopedAStatus::ok();
  }

  std::string describe() const { return callbacks_.describe(); }  // for the dump

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    // The Context counts calls under the interface and method name, here with __func__ as the
    // method, so renaming a method also changes its entry in the dump.
    context_->logCall("IRemoteVehicleInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  // Guards the three records below, which calls on different binder threads may write at once;
  // callbacks_ is used without it.
  Mutex mutex_;
  RemoteGnssLocation location_ GUARDED_BY(mutex_);
  std::vector<RemoteSensorData> sensorData_ GUARDED_BY(mutex_);
  std::vector<RemoteVehicleData> vehicleData_ GUARDED_BY(mutex_);
};

}  // namespace

// Registers a dump section but no location listener or command, so this object acts only on
// incoming calls. The dump holds it weakly: the caller must keep the returned pointer, or the
// section reads "(gone)".
std::shared_ptr<zeld::IRemoteVehicleInterface> makeRemoteVehicle(std::shared_ptr<Context> context) {
  auto object = makeServed<RemoteVehicle>(context);
  describeInDump(*context, "IRemoteVehicleInterface", object);
  return object;
}

}  // namespace zeldd
