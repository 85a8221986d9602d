// Device include path of BnZeldGeofenceCallback, the stub base that a service derives from;
// the class is declared with its interface in IZeldGeofenceCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>
