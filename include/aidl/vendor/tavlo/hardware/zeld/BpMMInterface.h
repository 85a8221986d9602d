// Device include path of BpMMInterface, the proxy of a remote IMMInterface;
// the class is declared with its interface in IMMInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>
