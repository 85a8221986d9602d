// Device include path of BnFlpLocationBatchingInterface, the stub base that a service derives from;
// the class is declared with its interface in IFlpLocationBatchingInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
