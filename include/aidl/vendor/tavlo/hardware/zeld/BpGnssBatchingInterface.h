// Device include path of BpGnssBatchingInterface, the proxy of a remote IGnssBatchingInterface;
// the class is declared with its interface in IGnssBatchingInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>
