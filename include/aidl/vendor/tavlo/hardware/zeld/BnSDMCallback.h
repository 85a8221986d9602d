// Device include path of BnSDMCallback, the stub base that a service derives from;
// the class is declared with its interface in ISDMCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>
