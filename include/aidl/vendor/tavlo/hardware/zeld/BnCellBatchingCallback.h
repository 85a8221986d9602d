// Device include path of BnCellBatchingCallback, the stub base that a service derives from;
// the class is declared with its interface in ICellBatchingCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>
