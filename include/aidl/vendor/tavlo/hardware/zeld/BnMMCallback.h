// Device include path of BnMMCallback, the stub base that a service derives from;
// the class is declared with its interface in IMMCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>
