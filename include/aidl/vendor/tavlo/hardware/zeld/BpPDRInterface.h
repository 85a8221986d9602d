// Device include path of BpPDRInterface, the proxy of a remote IPDRInterface;
// the class is declared with its interface in IPDRInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>
