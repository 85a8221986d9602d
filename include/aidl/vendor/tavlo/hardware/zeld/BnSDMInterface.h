// Device include path of BnSDMInterface, the stub base that a service derives from;
// the class is declared with its interface in ISDMInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>
