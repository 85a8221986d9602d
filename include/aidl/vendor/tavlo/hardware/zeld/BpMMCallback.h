// Device include path of BpMMCallback, the proxy of a remote IMMCallback;
// the class is declared with its interface in IMMCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>
