// Device include path of BnMMInterface, the stub base that a service derives from;
// the class is declared with its interface in IMMInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>
