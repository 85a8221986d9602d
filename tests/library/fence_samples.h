// Sample callbacks of the fence and batching families: every method of a callback called once
// with values that exercise its encoding (nested records, GnssLocation fields, int64 beyond the
// int32 range, chars and bytes above 0x7f). The test daemon sends them on registration; a test
// calls the same function on a local recorder to learn what should arrive.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>

namespace zeld_test {

namespace zeld = aidl::vendor::tavlo::hardware::zeld;

void callEveryMethod(zeld::IZeldGeofenceCallback& callback);
void callEveryMethod(zeld::IGeofenceCallback& callback);
void callEveryMethod(zeld::ICellFenceCallback& callback);
void callEveryMethod(zeld::IWififenceCallback& callback);
void callEveryMethod(zeld::IFlpLocationBatchingCallback& callback);
void callEveryMethod(zeld::ICellBatchingCallback& callback);

}  // namespace zeld_test
