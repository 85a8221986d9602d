// Device include path of BnDiagnosticCallback, the stub base that a service derives from;
// the class is declared with its interface in IDiagnosticCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>
