#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IDiagnosticInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpDiagnosticInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IDiagnosticInterface, BpDiagnosticInterface, BnDiagnosticInterface,
                     IDiagnosticInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
