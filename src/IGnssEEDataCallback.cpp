#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>

#include "frame/interface.h"

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {
using Self = IGnssEEDataCallback;
constexpr auto kMethods = std::make_tuple();
using Proxy = frame::Proxy<BpGnssEEDataCallback, kMethods>;
}  // namespace

ZELD_INTERFACE_FRAME(IGnssEEDataCallback, BpGnssEEDataCallback, BnGnssEEDataCallback,
                     IGnssEEDataCallbackDefault, kMethods)

}  // namespace aidl::vendor::tavlo::hardware::zeld
