// Device include path of BnPDRCallback, the stub base that a service derives from;
// the class is declared with its interface in IPDRCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>
