// Device include path of BpZeldGeofenceCallback, the proxy of a remote IZeldGeofenceCallback;
// the class is declared with its interface in IZeldGeofenceCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>
