// Device include path of BpZeldLbsCallback, the proxy of a remote IZeldLbsCallback;
// the class is declared with its interface in IZeldLbsCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbsCallback.h>
