// Device include path of BnGnssBatchingInterface, the stub base that a service derives from;
// the class is declared with its interface in IGnssBatchingInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>
