#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellBatchingInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpCellBatchingInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ICellBatchingInterface, BpCellBatchingInterface, BnCellBatchingInterface,
                       ICellBatchingInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
