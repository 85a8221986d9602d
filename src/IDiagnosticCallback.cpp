#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IDiagnosticCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpDiagnosticCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IDiagnosticCallback, BpDiagnosticCallback, BnDiagnosticCallback,
                     IDiagnosticCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
