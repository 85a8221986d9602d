// Device include path of BnCellFenceInterface, the stub base that a service derives from;
// the class is declared with its interface in ICellFenceInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
