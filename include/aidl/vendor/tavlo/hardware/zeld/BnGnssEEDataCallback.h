// Device include path of BnGnssEEDataCallback, the stub base that a service derives from;
// the class is declared with its interface in IGnssEEDataCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>
