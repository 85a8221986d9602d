#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>

#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IDiagnosticInterface;
using bindings::kTwoWay;

constexpr auto kMethods = std::make_tuple(ZELD_METHOD(registerDiagnosticCallback, kTwoWay),
                                          ZELD_METHOD(sendDiagnosticCmd, kTwoWay));
using Proxy = bindings::Proxy<BpDiagnosticInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IDiagnosticInterface, BpDiagnosticInterface, BnDiagnosticInterface,
                       IDiagnosticInterfaceDefault, kMethods)

::ndk::ScopedAStatus BpDiagnosticInterface::registerDiagnosticCallback(
    const std::shared_ptr<IDiagnosticCallback>& in_iDiagnosticCallback) {
  return Proxy::call<&Self::registerDiagnosticCallback>(*this, in_iDiagnosticCallback);
}
::ndk::ScopedAStatus BpDiagnosticInterface::sendDiagnosticCmd(
    const DiagnosticRequest& in_diagnosticRequest, bool* _aidl_return) {
  return Proxy::call<&Self::sendDiagnosticCmd>(*this, in_diagnosticRequest, _aidl_return);
}

::ndk::ScopedAStatus IDiagnosticInterfaceDefault::registerDiagnosticCallback(
    const std::shared_ptr<IDiagnosticCallback>&) {
  return bindings::unknownTransaction();
}
::ndk::ScopedAStatus IDiagnosticInterfaceDefault::sendDiagnosticCmd(const DiagnosticRequest&,
                                                                    bool*) {
  return bindings::unknownTransaction();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
