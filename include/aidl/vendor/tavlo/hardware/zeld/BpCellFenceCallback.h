// Device include path of BpCellFenceCallback, the proxy of a remote ICellFenceCallback;
// the class is declared with its interface in ICellFenceCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>
