// Device include path of BnCellFenceCallback, the stub base that a service derives from;
// the class is declared with its interface in ICellFenceCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>
