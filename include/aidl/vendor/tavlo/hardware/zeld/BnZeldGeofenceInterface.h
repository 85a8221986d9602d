// Device include path of BnZeldGeofenceInterface, the stub base that a service derives from;
// the class is declared with its interface in IZeldGeofenceInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
