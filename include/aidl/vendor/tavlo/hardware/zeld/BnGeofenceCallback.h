// Device include path of BnGeofenceCallback, the stub base that a service derives from;
// the class is declared with its interface in IGeofenceCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>
