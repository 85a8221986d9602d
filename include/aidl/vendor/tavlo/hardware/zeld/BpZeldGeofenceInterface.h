// Device include path of BpZeldGeofenceInterface, the proxy of a remote IZeldGeofenceInterface;
// the class is declared with its interface in IZeldGeofenceInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
