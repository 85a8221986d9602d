#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IDiagnosticInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpDiagnosticInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(IDiagnosticInterface, BpDiagnosticInterface, BnDiagnosticInterface,
                       IDiagnosticInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
