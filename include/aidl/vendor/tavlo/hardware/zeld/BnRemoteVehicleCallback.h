// Device include path of BnRemoteVehicleCallback, the stub base that a service derives from;
// the class is declared with its interface in IRemoteVehicleCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>
