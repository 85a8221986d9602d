// Device include path of BpZeldGnssCallback, the proxy of a remote IZeldGnssCallback;
// the class is declared with its interface in IZeldGnssCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>
