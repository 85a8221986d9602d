// Device include path of BpOfflineDbCallback, the proxy of a remote IOfflineDbCallback;
// the class is declared with its interface in IOfflineDbCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>
