// Device include path of BpGnssEEDataCallback, the proxy of a remote IGnssEEDataCallback;
// the class is declared with its interface in IGnssEEDataCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>
