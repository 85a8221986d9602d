// Device include path of BpFlpLocationBatchingInterface, the proxy of a remote
// IFlpLocationBatchingInterface; the class is declared with its interface in
// IFlpLocationBatchingInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
