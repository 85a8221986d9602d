#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IDiagnosticCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpDiagnosticCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IDiagnosticCallback, BpDiagnosticCallback, BnDiagnosticCallback,
                       IDiagnosticCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
