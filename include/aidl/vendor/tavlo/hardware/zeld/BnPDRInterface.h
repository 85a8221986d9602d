// Device include path of BnPDRInterface, the stub base that a service derives from;
// the class is declared with its interface in IPDRInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>
