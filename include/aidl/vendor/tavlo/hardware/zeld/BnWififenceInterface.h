// Device include path of BnWififenceInterface, the stub base that a service derives from;
// the class is declared with its interface in IWififenceInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>
