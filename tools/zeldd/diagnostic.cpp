// IDiagnosticInterface: identity only so far; the methods follow as the interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>

namespace zeldd {
namespace {

class Diagnostic : public zeld::BnDiagnosticInterface {
 public:
  explicit Diagnostic(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::IDiagnosticInterface> makeDiagnostic(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<Diagnostic>(std::move(context));
}

}  // namespace zeldd
