// Device include path of BpWififenceCallback, the proxy of a remote IWififenceCallback;
// the class is declared with its interface in IWififenceCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>
