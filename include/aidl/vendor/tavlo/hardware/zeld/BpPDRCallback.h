// Device include path of BpPDRCallback, the proxy of a remote IPDRCallback;
// the class is declared with its interface in IPDRCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>
