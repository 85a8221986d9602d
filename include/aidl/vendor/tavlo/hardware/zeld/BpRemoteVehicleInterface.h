// Device include path of BpRemoteVehicleInterface, the proxy of a remote IRemoteVehicleInterface;
// the class is declared with its interface in IRemoteVehicleInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>
