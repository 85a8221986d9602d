// IZeldGnssInterface (fused GNSS) and IGnssEEData (extended ephemeris).
//
// How zeldd reads them:
// - onGnssLocationCb(location): zeldd fuses nothing, so each location comes straight back to
//   every registered callback with reportZeldLocation. The NMEA RMC flag and time of
//   onGnssNmeaGprmcCb and the satellite count of onGnssSvStatus are kept.
// - setCallback(callback) registers it, answers true and at once asks it for data with
//   downloadRequestCb while zeldd holds none. injectEEData(data) keeps the text and answers true
//   for non-empty data, false for an empty string.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>

namespace zeldd {
namespace {

class ZeldGnss : public zeld::BnZeldGnssInterface {
 public:
  using Callback = zeld::IZeldGnssCallback;

  explicit ZeldGnss(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus onGnssLocationCb(const GnssLocation& location) override {
    log(__func__, location);
    callbacks_.forEach([=](Callback& callback) { return callback.reportZeldLocation(location); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onGnssNmeaGprmcCb(bool valid, int64_t time) override {
    log(__func__, valid, time);
    MutexLock lock(mutex_);
    rmcValid_ = valid;
    rmcTime_ = time;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onGnssSvStatus(int32_t satellites) override {
    log(__func__, satellites);
    MutexLock lock(mutex_);
    satellites_ = satellites;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus registerZeldGnssCallback(const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }

  std::string describe() const { return callbacks_.describe(); }  // for the dump

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IZeldGnssInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  Mutex mutex_;
  bool rmcValid_ GUARDED_BY(mutex_) = false;
  int64_t rmcTime_ GUARDED_BY(mutex_) = 0;
  int32_t satellites_ GUARDED_BY(mutex_) = 0;
};

class GnssEEData : public zeld::BnGnssEEData {
 public:
  using Callback = zeld::IGnssEEDataCallback;

  explicit GnssEEData(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus injectEEData(const std::string& data, bool* accepted) override {
    log(__func__, data);
    MutexLock lock(mutex_);
    if (!data.empty()) data_ = data;
    *accepted = !data.empty();
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus setCallback(const std::shared_ptr<Callback>& callback, bool* done) override {
    log(__func__, callback);
    *done = callbacks_.add(callback).isOk();
    bool haveData = false;
    {
      MutexLock lock(mutex_);
      haveData = !data_.empty();
    }
    if (*done && !haveData) {
      callbacks_.reportTo(callback,
                          [](Callback& registered) { return registered.downloadRequestCb(); });
    }
    return ndk::ScopedAStatus::ok();
  }

  std::string describe() const { return callbacks_.describe(); }  // for the dump

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IGnssEEData", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  Mutex mutex_;
  std::string data_ GUARDED_BY(mutex_);
};

}  // namespace

std::shared_ptr<zeld::IZeldGnssInterface> makeZeldGnss(std::shared_ptr<Context> context) {
  auto object = makeServed<ZeldGnss>(context);
  describeInDump(*context, "IZeldGnssInterface", object);
  return object;
}

std::shared_ptr<zeld::IGnssEEData> makeGnssEEData(std::shared_ptr<Context> context) {
  auto object = makeServed<GnssEEData>(context);
  describeInDump(*context, "IGnssEEData", object);
  return object;
}

}  // namespace zeldd
