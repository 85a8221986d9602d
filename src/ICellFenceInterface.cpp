#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>

#include "bindings/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = ICellFenceInterface;
constexpr auto kMethods = std::make_tuple();
using Proxy = bindings::Proxy<BpCellFenceInterface, kMethods>;
}  // namespace

ZELD_INTERFACE_MEMBERS(ICellFenceInterface, BpCellFenceInterface, BnCellFenceInterface,
                       ICellFenceInterfaceDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
