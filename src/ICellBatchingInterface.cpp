#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellBatchingInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpCellBatchingInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(ICellBatchingInterface, BpCellBatchingInterface, BnCellBatchingInterface,
                     ICellBatchingInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
