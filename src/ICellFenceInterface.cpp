#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellFenceInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpCellFenceInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(ICellFenceInterface, BpCellFenceInterface, BnCellFenceInterface,
                     ICellFenceInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
