// Device include path of BpWififenceInterface, the proxy of a remote IWififenceInterface;
// the class is declared with its interface in IWififenceInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>
