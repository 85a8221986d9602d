// Device include path of BpGnssEEData, the proxy of a remote IGnssEEData;
// the class is declared with its interface in IGnssEEData.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
