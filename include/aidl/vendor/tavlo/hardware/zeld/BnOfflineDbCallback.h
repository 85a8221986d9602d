// Device include path of BnOfflineDbCallback, the stub base that a service derives from;
// the class is declared with its interface in IOfflineDbCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>
