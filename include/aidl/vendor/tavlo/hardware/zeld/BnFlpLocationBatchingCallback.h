// Device include path of BnFlpLocationBatchingCallback, the stub base that a service derives from;
// the class is declared with its interface in IFlpLocationBatchingCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>
