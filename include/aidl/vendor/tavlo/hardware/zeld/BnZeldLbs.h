// Device include path of BnZeldLbs, the stub base that a service derives from;
// the class is declared with its interface in IZeldLbs.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
