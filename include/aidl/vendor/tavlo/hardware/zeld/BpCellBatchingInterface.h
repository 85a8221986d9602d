// Device include path of BpCellBatchingInterface, the proxy of a remote ICellBatchingInterface;
// the class is declared with its interface in ICellBatchingInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
