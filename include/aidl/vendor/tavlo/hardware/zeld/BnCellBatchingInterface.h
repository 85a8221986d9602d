// Device include path of BnCellBatchingInterface, the stub base that a service derives from;
// the class is declared with its interface in ICellBatchingInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
