// Device include path of BnGnssEEData, the stub base that a service derives from;
// the class is declared with its interface in IGnssEEData.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
