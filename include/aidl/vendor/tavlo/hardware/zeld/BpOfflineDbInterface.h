// Device include path of BpOfflineDbInterface, the proxy of a remote IOfflineDbInterface;
// the class is declared with its interface in IOfflineDbInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>
