// Device include path of BnWififenceCallback, the stub base that a service derives from;
// the class is declared with its interface in IWififenceCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>
