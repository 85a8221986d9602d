// IDiagnosticInterface: sendDiagnosticCmd(request) runs the command request.value1 names (see
// DiagnosticCommand in zeldd_readings.h; value2 to value4 are not read), answers true when zeldd
// knows the command, and reports each command to every callback with onDiagnosticDataReport, as
// "command <value1>, <value2>, <value3>, <value4>: done" or "...: unknown command".
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>

namespace zeldd {
namespace {

class Diagnostic : public zeld::BnDiagnosticInterface {
 public:
  using Callback = zeld::IDiagnosticCallback;

  explicit Diagnostic(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus registerDiagnosticCallback(
      const std::shared_ptr<Callback>& callback) override {
    context_->logCall("IDiagnosticInterface", __func__, callback);
    return callbacks_.add(callback);
  }
  ndk::ScopedAStatus sendDiagnosticCmd(const zeld::DiagnosticRequest& request,
                                       bool* known) override {
    context_->logCall("IDiagnosticInterface", __func__, request);
    *known = context_->runCommand(request.value1);
    const std::string report =
        "command " +
        describeArguments(request.value1, request.value2, request.value3, request.value4) +
        (*known ? ": done" : ": unknown command");
    callbacks_.forEach([=](Callback& callback) { return callback.onDiagnosticDataReport(report); });
    return ndk::ScopedAStatus::ok();
  }

  std::string describe() const { return callbacks_.describe(); }  // for the dump

 private:
  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
};

}  // namespace

std::shared_ptr<zeld::IDiagnosticInterface> makeDiagnostic(std::shared_ptr<Context> context) {
  auto object = makeServed<Diagnostic>(context);
  describeInDump(*context, "IDiagnosticInterface", object);
  return object;
}

}  // namespace zeldd
