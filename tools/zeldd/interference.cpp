// IInterferenceWeakInterface: zeldd detects nothing by itself; diagnostic command
// kReportInterference reports a default InterferenceDectectResult to every callback.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>

namespace zeldd {
namespace {

class Interference : public zeld::BnInterferenceWeakInterface {
 public:
  using Callback = zeld::IInterferenceWeakCallback;

  explicit Interference(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus registerInterferenceWeakCallback(
      const std::shared_ptr<Callback>& callback) override {
    context_->logCall("IInterferenceWeakInterface", __func__, callback);
    return callbacks_.add(callback);
  }

  void report() {
    const Callback::InterferenceDectectResult result;
    callbacks_.forEach(
        [=](Callback& callback) { return callback.reportInterferenceDectect(result); });
  }

  std::string describe() const { return callbacks_.describe(); }  // for the dump

 private:
  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
};

}  // namespace

std::shared_ptr<zeld::IInterferenceWeakInterface> makeInterference(
    std::shared_ptr<Context> context) {
  auto object = makeServed<Interference>(context);
  describeInDump(*context, "IInterferenceWeakInterface", object);
  std::weak_ptr<Interference> weak = object;
  context->addCommand(kReportInterference, [weak] {
    if (auto alive = weak.lock()) alive->report();
  });
  return object;
}

}  // namespace zeldd
