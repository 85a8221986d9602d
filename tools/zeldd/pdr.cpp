// IPDRInterface: enableFlpPdr(mode, interval) and disableFlpPdr switch PDR and answer true; while
// PDR is on, each location the root is given is reported to every callback with
// onPDRDataRequest, as an empty FlpPdrData list (zeldd has no step data).
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>

namespace zeldd {
namespace {

class Pdr : public zeld::BnPDRInterface {
 public:
  using Callback = zeld::IPDRCallback;

  explicit Pdr(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus disableFlpPdr(bool* done) override {
    log(__func__);
    enabled_ = false;
    *done = true;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus enableFlpPdr(int32_t mode, int32_t interval, bool* done) override {
    log(__func__, mode, interval);
    enabled_ = true;
    *done = true;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus registerPDRCallback(const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }

  void onLocation(const GnssLocation&) {
    if (!enabled_) return;
    callbacks_.forEach([](Callback& callback) { return callback.onPDRDataRequest({}); });
  }

  std::string describe() const { return callbacks_.describe(); }  // for the dump

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IPDRInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  std::atomic<bool> enabled_{false};
};

}  // namespace

std::shared_ptr<zeld::IPDRInterface> makePdr(std::shared_ptr<Context> context) {
  auto object = makeServed<Pdr>(context);
  describeInDump(*context, "IPDRInterface", object);
  listenToLocations(*context, object);
  return object;
}

}  // namespace zeldd
