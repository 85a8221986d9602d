// Device include path of BpZeldLbs, the proxy of a remote IZeldLbs;
// the class is declared with its interface in IZeldLbs.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
