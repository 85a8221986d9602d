// Device include path of BnGeofenceInterface, the stub base that a service derives from;
// the class is declared with its interface in IGeofenceInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
