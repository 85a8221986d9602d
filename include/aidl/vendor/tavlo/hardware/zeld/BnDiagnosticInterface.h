// Device include path of BnDiagnosticInterface, the stub base that a service derives from;
// the class is declared with its interface in IDiagnosticInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
