// Device include path of BnZeldGnssCallback, the stub base that a service derives from;
// the class is declared with its interface in IZeldGnssCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>
