#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IDiagnosticCallback;
using bindings::kOneway;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(onDiagnosticDataReport, kOneway));
using Proxy = bindings::Proxy<BpDiagnosticCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IDiagnosticCallback, BpDiagnosticCallback, BnDiagnosticCallback,
                       IDiagnosticCallbackDefault, kMethods)

::ndk::ScopedAStatus BpDiagnosticCallback::onDiagnosticDataReport(const std::string& in_string) {
  return Proxy::call<&Self::onDiagnosticDataReport>(*this, in_string);
}

::ndk::ScopedAStatus IDiagnosticCallbackDefault::onDiagnosticDataReport(const std::string&) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
