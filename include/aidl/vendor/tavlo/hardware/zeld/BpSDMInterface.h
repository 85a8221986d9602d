// Device include path of BpSDMInterface, the proxy of a remote ISDMInterface;
// the class is declared with its interface in ISDMInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>
