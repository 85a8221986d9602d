// Device include path of BnRemoteVehicleInterface, the stub base that a service derives from;
// the class is declared with its interface in IRemoteVehicleInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>
