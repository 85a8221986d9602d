// Device include path of BpCellBatchingCallback, the proxy of a remote ICellBatchingCallback;
// the class is declared with its interface in ICellBatchingCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>
