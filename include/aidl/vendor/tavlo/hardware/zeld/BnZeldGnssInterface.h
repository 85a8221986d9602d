// Device include path of BnZeldGnssInterface, the stub base that a service derives from;
// the class is declared with its interface in IZeldGnssInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>
