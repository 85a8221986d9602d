// Device include path of BpDiagnosticInterface, the proxy of a remote IDiagnosticInterface;
// the class is declared with its interface in IDiagnosticInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
