// Device include path of BpFlpLocationBatchingCallback, the proxy of a remote
// IFlpLocationBatchingCallback; the class is declared with its interface in
// IFlpLocationBatchingCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>
