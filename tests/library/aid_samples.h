// The sample values a test daemon calls the callbacks of the GNSS and sensor aid, offline database
// and diagnostics interfaces with, and the report of a recorded call.
#pragma once

#include "recording_impls.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>

#include <string>
#include <vector>

namespace zeld_test {

using ::aidl::android::hardware::gnss::GnssLocation;

// ---------------------------------------------------------------------------------------------
// Sample values with every field set away from its default, nested records included.

GnssLocation sampleGnssLocation();
zeld::IInterferenceWeakCallback::InterferenceDectectResult sampleInterference();
std::vector<zeld::FlpPdrData> samplePdrData();
// Two cell pairs, the first with two neighbours; every cell with SSB entries.
zeld::RequestCellDb sampleRequestCellDb();
zeld::RequestWifiDb sampleRequestWifiDb();

// Calls every method of a callback once, in code order, with the sample values; what the test
// daemon does when a client registers one. Statuses are dropped: every such method is oneway.
void callEveryMethod(zeld::IZeldGnssCallback& callback);
void callEveryMethod(zeld::IGnssEEDataCallback& callback);
void callEveryMethod(zeld::IInterferenceWeakCallback& callback);
void callEveryMethod(zeld::IRemoteVehicleCallback& callback);
void callEveryMethod(zeld::IPDRCallback& callback);
void callEveryMethod(zeld::IMMCallback& callback);
void callEveryMethod(zeld::ISDMCallback& callback);
void callEveryMethod(zeld::IOfflineDbCallback& callback);
void callEveryMethod(zeld::IDiagnosticCallback& callback);

// A recorded call as the test daemon reports it: whole when it fits comfortably in one
// transaction, otherwise its name, its length and a digest of the whole text.
std::string reportOf(const std::string& call);

}  // namespace zeld_test
