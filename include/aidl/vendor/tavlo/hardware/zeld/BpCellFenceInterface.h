// Device include path of BpCellFenceInterface, the proxy of a remote ICellFenceInterface;
// the class is declared with its interface in ICellFenceInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
