// Device include path of BpSDMCallback, the proxy of a remote ISDMCallback;
// the class is declared with its interface in ISDMCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>
