// Device include path of BnOfflineDbInterface, the stub base that a service derives from;
// the class is declared with its interface in IOfflineDbInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>
