// Device include path of BpRemoteVehicleCallback, the proxy of a remote IRemoteVehicleCallback;
// the class is declared with its interface in IRemoteVehicleCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>
