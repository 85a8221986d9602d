// Device include path of BpZeldGnssInterface, the proxy of a remote IZeldGnssInterface;
// the class is declared with its interface in IZeldGnssInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>
