// IOfflineDbInterface: sendOfflineDb(db) keeps the database and answers the size of its byte
// blob; sendOfflineDbErrorCode keeps the two codes. Diagnostic commands kRequestCellDb and
// kRequestWifiDb ask every callback for content with onRequestCellDb / onRequestWifiDb; the
// cell request carries the last location the root was given, the other fields at defaults.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>

namespace zeldd {
namespace {

class OfflineDb : public zeld::BnOfflineDbInterface {
 public:
  using Callback = zeld::IOfflineDbCallback;

  explicit OfflineDb(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus sendOfflineDb(const zeld::OfflineDb& db, int32_t* size) override {
    log(__func__, db);
    MutexLock lock(mutex_);
    db_ = db;
    *size = static_cast<int32_t>(db.value4.size());
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus setOfflineDbCallback(const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }
  ndk::ScopedAStatus sendOfflineDbErrorCode(int32_t code, int32_t detail) override {
    log(__func__, code, detail);
    MutexLock lock(mutex_);
    errorCode_ = {code, detail};
    return ndk::ScopedAStatus::ok();
  }

  void onLocation(const GnssLocation& location) {
    MutexLock lock(mutex_);
    last_ = location;
  }
  void requestCells() {
    zeld::RequestCellDb request;
    {
      MutexLock lock(mutex_);
      request.gnssLocation = last_;
    }
    callbacks_.forEach([=](Callback& callback) { return callback.onRequestCellDb(request); });
  }
  void requestWifi() {
    const zeld::RequestWifiDb request;
    callbacks_.forEach([=](Callback& callback) { return callback.onRequestWifiDb(request); });
  }

  std::string describe() const { return callbacks_.describe(); }  // for the dump

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IOfflineDbInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  Mutex mutex_;
  zeld::OfflineDb db_ GUARDED_BY(mutex_);
  std::pair<int32_t, int32_t> errorCode_ GUARDED_BY(mutex_);
  GnssLocation last_ GUARDED_BY(mutex_);
};

}  // namespace

std::shared_ptr<zeld::IOfflineDbInterface> makeOfflineDb(std::shared_ptr<Context> context) {
  auto object = makeServed<OfflineDb>(context);
  describeInDump(*context, "IOfflineDbInterface", object);
  listenToLocations(*context, object);
  std::weak_ptr<OfflineDb> weak = object;
  context->addCommand(kRequestCellDb, [weak] {
    if (auto alive = weak.lock()) alive->requestCells();
  });
  context->addCommand(kRequestWifiDb, [weak] {
    if (auto alive = weak.lock()) alive->requestWifi();
  });
  return object;
}

}  // namespace zeldd
