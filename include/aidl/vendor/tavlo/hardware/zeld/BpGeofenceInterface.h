// Device include path of BpGeofenceInterface, the proxy of a remote IGeofenceInterface;
// the class is declared with its interface in IGeofenceInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
