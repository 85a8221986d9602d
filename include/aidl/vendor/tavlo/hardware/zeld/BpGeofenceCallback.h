// Device include path of BpGeofenceCallback, the proxy of a remote IGeofenceCallback;
// the class is declared with its interface in IGeofenceCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>
