// Recording implementations of the GNSS and sensor aid, offline database and diagnostics
// interfaces, and the sample values a test daemon calls their callbacks with.
#pragma once

#include "recording_impls.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zeld_test {

using ::aidl::android::hardware::gnss::GnssLocation;

class RecordingZeldGnssInterface : public zeld::BnZeldGnssInterface, public CallLog {
 public:
  RegisteredCallback<zeld::IZeldGnssCallback> callback;

  ndk::ScopedAStatus onGnssLocationCb(const GnssLocation& a) override {
    return recordCall("onGnssLocationCb", a);
  }
  ndk::ScopedAStatus onGnssNmeaGprmcCb(bool a, int64_t b) override {
    return recordCall("onGnssNmeaGprmcCb", a, b);
  }
  ndk::ScopedAStatus onGnssSvStatus(int32_t a) override { return recordCall("onGnssSvStatus", a); }
  ndk::ScopedAStatus registerZeldGnssCallback(
      const std::shared_ptr<zeld::IZeldGnssCallback>& a) override {
    callback.set(a);
    return recordCall("registerZeldGnssCallback", a);
  }
};

class RecordingZeldGnssCallback : public zeld::BnZeldGnssCallback, public CallLog {
 public:
  ndk::ScopedAStatus reportZeldLocation(const GnssLocation& a) override {
    return recordCall("reportZeldLocation", a);
  }
};

class RecordingGnssEEData : public zeld::BnGnssEEData, public CallLog {
 public:
  RegisteredCallback<zeld::IGnssEEDataCallback> callback;

  ndk::ScopedAStatus injectEEData(const std::string& a, bool* r) override {
    return recordCallWithResult("injectEEData", r, a);
  }
  ndk::ScopedAStatus setCallback(const std::shared_ptr<zeld::IGnssEEDataCallback>& a,
                                 bool* r) override {
    callback.set(a);
    return recordCallWithResult("setCallback", r, a);
  }
};

class RecordingGnssEEDataCallback : public zeld::BnGnssEEDataCallback, public CallLog {
 public:
  ndk::ScopedAStatus downloadRequestCb() override { return recordCall("downloadRequestCb"); }
};

class RecordingInterferenceWeakInterface : public zeld::BnInterferenceWeakInterface,
                                           public CallLog {
 public:
  RegisteredCallback<zeld::IInterferenceWeakCallback> callback;

  ndk::ScopedAStatus registerInterferenceWeakCallback(
      const std::shared_ptr<zeld::IInterferenceWeakCallback>& a) override {
    callback.set(a);
    return recordCall("registerInterferenceWeakCallback", a);
  }
};

class RecordingInterferenceWeakCallback : public zeld::BnInterferenceWeakCallback, public CallLog {
 public:
  ndk::ScopedAStatus reportInterferenceDectect(const InterferenceDectectResult& a) override {
    return recordCall("reportInterferenceDectect", a);
  }
};

class RecordingRemoteVehicleInterface : public zeld::BnRemoteVehicleInterface, public CallLog {
 public:
  RegisteredCallback<zeld::IRemoteVehicleCallback> callback;

  ndk::ScopedAStatus registerRemoteVehicleCallback(
      const std::shared_ptr<zeld::IRemoteVehicleCallback>& a) override {
    callback.set(a);
    return recordCall("registerRemoteVehicleCallback", a);
  }
  ndk::ScopedAStatus sendMsgToPhone(const std::string& a) override {
    return recordCall("sendMsgToPhone", a);
  }
  ndk::ScopedAStatus sendRemoteGnssLocation(const RemoteGnssLocation& a) override {
    return recordCall("sendRemoteGnssLocation", a);
  }
  ndk::ScopedAStatus sendRemoteSensorData(int32_t a, int32_t b,
                                          const std::vector<RemoteSensorData>& c) override {
    return recordCall("sendRemoteSensorData", a, b, c);
  }
  ndk::ScopedAStatus sendRemoteVehicleData(const std::vector<RemoteVehicleData>& a) override {
    return recordCall("sendRemoteVehicleData", a);
  }
};

class RecordingRemoteVehicleCallback : public zeld::BnRemoteVehicleCallback, public CallLog {
 public:
  ndk::ScopedAStatus sendMsgToVehCallback(const std::string& a) override {
    return recordCall("sendMsgToVehCallback", a);
  }
};

class RecordingPDRInterface : public zeld::BnPDRInterface, public CallLog {
 public:
  RegisteredCallback<zeld::IPDRCallback> callback;

  ndk::ScopedAStatus disableFlpPdr(bool* r) override {
    return recordCallWithResult("disableFlpPdr", r);
  }
  ndk::ScopedAStatus enableFlpPdr(int32_t a, int32_t b, bool* r) override {
    return recordCallWithResult("enableFlpPdr", r, a, b);
  }
  ndk::ScopedAStatus registerPDRCallback(const std::shared_ptr<zeld::IPDRCallback>& a) override {
    callback.set(a);
    return recordCall("registerPDRCallback", a);
  }
};

class RecordingPDRCallback : public zeld::BnPDRCallback, public CallLog {
 public:
  ndk::ScopedAStatus onPDRDataRequest(const std::vector<zeld::FlpPdrData>& a) override {
    return recordCall("onPDRDataRequest", a);
  }
};

class RecordingMMInterface : public zeld::BnMMInterface, public CallLog {
 public:
  RegisteredCallback<zeld::IMMCallback> callback;

  ndk::ScopedAStatus registerMMCallback(const std::shared_ptr<zeld::IMMCallback>& a) override {
    callback.set(a);
    return recordCall("registerMMCallback", a);
  }
  ndk::ScopedAStatus sendMMData(const std::vector<uint8_t>& a) override {
    return recordCall("sendMMData", a);
  }
  ndk::ScopedAStatus sendPdrMMData(const std::vector<uint8_t>& a) override {
    return recordCall("sendPdrMMData", a);
  }
};

class RecordingMMCallback : public zeld::BnMMCallback, public CallLog {
 public:
  ndk::ScopedAStatus onMmDataRequest(double a, double b, int32_t c) override {
    return recordCall("onMmDataRequest", a, b, c);
  }
  ndk::ScopedAStatus onPDRMmDataRequest(double a, double b, int32_t c) override {
    return recordCall("onPDRMmDataRequest", a, b, c);
  }
};

class RecordingSDMInterface : public zeld::BnSDMInterface, public CallLog {
 public:
  RegisteredCallback<zeld::ISDMCallback> callback;

  ndk::ScopedAStatus registerSDMCallback(const std::shared_ptr<zeld::ISDMCallback>& a) override {
    callback.set(a);
    return recordCall("registerSDMCallback", a);
  }
  ndk::ScopedAStatus sendSdmData(int64_t a, const std::vector<uint8_t>& b, int32_t c, int32_t d,
                                 int32_t* r) override {
    return recordCallWithResult("sendSdmData", r, a, b, c, d);
  }
};

class RecordingSDMCallback : public zeld::BnSDMCallback, public CallLog {
 public:
  ndk::ScopedAStatus onAckSdmDataResponse(int64_t a, int32_t b) override {
    return recordCall("onAckSdmDataResponse", a, b);
  }
  ndk::ScopedAStatus onSdmDataRequest(int64_t a, int32_t b) override {
    return recordCall("onSdmDataRequest", a, b);
  }
};

class RecordingOfflineDbInterface : public zeld::BnOfflineDbInterface, public CallLog {
 public:
  RegisteredCallback<zeld::IOfflineDbCallback> callback;

  ndk::ScopedAStatus sendOfflineDb(const zeld::OfflineDb& a, int32_t* r) override {
    return recordCallWithResult("sendOfflineDb", r, a);
  }
  ndk::ScopedAStatus setOfflineDbCallback(
      const std::shared_ptr<zeld::IOfflineDbCallback>& a) override {
    callback.set(a);
    return recordCall("setOfflineDbCallback", a);
  }
  ndk::ScopedAStatus sendOfflineDbErrorCode(int32_t a, int32_t b) override {
    return recordCall("sendOfflineDbErrorCode", a, b);
  }
};

class RecordingOfflineDbCallback : public zeld::BnOfflineDbCallback, public CallLog {
 public:
  ndk::ScopedAStatus onRequestCellDb(const zeld::RequestCellDb& a) override {
    return recordCall("onRequestCellDb", a);
  }
  ndk::ScopedAStatus onRequestWifiDb(const zeld::RequestWifiDb& a) override {
    return recordCall("onRequestWifiDb", a);
  }
};

class RecordingDiagnosticInterface : public zeld::BnDiagnosticInterface, public CallLog {
 public:
  RegisteredCallback<zeld::IDiagnosticCallback> callback;

  ndk::ScopedAStatus registerDiagnosticCallback(
      const std::shared_ptr<zeld::IDiagnosticCallback>& a) override {
    callback.set(a);
    return recordCall("registerDiagnosticCallback", a);
  }
  ndk::ScopedAStatus sendDiagnosticCmd(const zeld::DiagnosticRequest& a, bool* r) override {
    return recordCallWithResult("sendDiagnosticCmd", r, a);
  }
};

class RecordingDiagnosticCallback : public zeld::BnDiagnosticCallback, public CallLog {
 public:
  ndk::ScopedAStatus onDiagnosticDataReport(const std::string& a) override {
    return recordCall("onDiagnosticDataReport", a);
  }
};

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
