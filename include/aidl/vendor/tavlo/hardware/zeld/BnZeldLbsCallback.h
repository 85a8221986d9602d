// Device include path of BnZeldLbsCallback, the stub base that a service derives from;
// the class is declared with its interface in IZeldLbsCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbsCallback.h>
