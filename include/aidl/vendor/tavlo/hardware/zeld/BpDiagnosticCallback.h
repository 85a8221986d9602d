// Device include path of BpDiagnosticCallback, the proxy of a remote IDiagnosticCallback;
// the class is declared with its interface in IDiagnosticCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>
