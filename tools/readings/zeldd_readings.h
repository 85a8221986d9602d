// What zeldd's numbers mean: the codes it answers and reports, and the diagnostic commands it
// runs, named once. zeldd uses the constants; zeldctl shows the table next to the numbers
// (`zeldctl list --explain`). The package itself names none of them: they are zeldd's readings.
#pragma once

#include <cstdint>
#include <vector>

namespace zeldd {

// Geofence transitions: gnssGeofenceTransitionCb's transition, getGeofenceStatus's answer, and
// as a bit set the transitions resumeGeofence monitors.
constexpr int32_t kGeofenceEntered = 1;
constexpr int32_t kGeofenceExited = 2;
constexpr int32_t kGeofenceUncertain = 4;  // no location seen yet

// Outcomes of adding, removing, pausing and resuming fences of every kind (GeofenceResult's
// value2, and the outcome argument of the cell and Wi-Fi fence callbacks).
constexpr int32_t kFenceDone = 0;
constexpr int32_t kFenceIdInUse = -1;    // adding an id that exists
constexpr int32_t kFenceUnknownId = -2;  // an id that does not exist
constexpr int32_t kFenceFull = -3;       // kFenceCapacity fences exist
constexpr int32_t kFenceCapacity = 100;  // fences of each kind

// operCellFence's operation: this one removes the fence; any other is kept as its state.
constexpr int32_t kCellFenceRemove = 0;

// A Wi-Fi fence's state, as getWififenceState answers it (or kFenceUnknownId).
constexpr int32_t kWifiFencePaused = 0;
constexpr int32_t kWifiFenceActive = 1;

// Diagnostic commands (DiagnosticRequest.value1) with which a client makes zeldd send the
// requests and reports it would otherwise send on its own.
enum DiagnosticCommand : int32_t {
  kRequestCellDb = 1,          // IOfflineDbCallback.onRequestCellDb
  kRequestWifiDb = 2,          // IOfflineDbCallback.onRequestWifiDb
  kReportInterference = 3,     // IInterferenceWeakCallback.reportInterferenceDectect
  kRequestMapMatching = 4,     // IMMCallback.onMmDataRequest at the last location
  kRequestPdrMapMatching = 5,  // IMMCallback.onPDRMmDataRequest at the last location
  kRequestSdmData = 6,         // ISDMCallback.onSdmDataRequest
};

// ---------------------------------------------------------------------------------------------
// The same, as a table for tools: where a number appears, and what each of its values means.

struct Meaning {
  int32_t value;
  const char* name;
};

struct Reading {
  const char* method;  // "IZeldGeofenceCallback.gnssGeofenceTransitionCb"
  const char* where;   // "argument 3", "result", "argument 1[].value2"
  std::vector<Meaning> meanings;
};

inline const std::vector<Reading>& readings() {
  static const std::vector<Meaning> transitions{{kGeofenceEntered, "kGeofenceEntered"},
                                                {kGeofenceExited, "kGeofenceExited"},
                                                {kGeofenceUncertain, "kGeofenceUncertain"}};
  static const std::vector<Meaning> outcomes{{kFenceDone, "kFenceDone"},
                                             {kFenceIdInUse, "kFenceIdInUse"},
                                             {kFenceUnknownId, "kFenceUnknownId"},
                                             {kFenceFull, "kFenceFull"}};
  static const std::vector<Meaning> commands{{kRequestCellDb, "kRequestCellDb"},
                                             {kRequestWifiDb, "kRequestWifiDb"},
                                             {kReportInterference, "kReportInterference"},
                                             {kRequestMapMatching, "kRequestMapMatching"},
                                             {kRequestPdrMapMatching, "kRequestPdrMapMatching"},
                                             {kRequestSdmData, "kRequestSdmData"}};
  static const std::vector<Reading> table{
      {"IZeldGeofenceCallback.gnssGeofenceTransitionCb", "argument 3", transitions},
      {"IZeldGeofenceInterface.getGeofenceStatus", "result", transitions},
      {"IGeofenceInterface.getGeofenceStatus", "result", transitions},
      {"IZeldGeofenceInterface.resumeGeofence", "argument 2 (bits)", transitions},
      {"IZeldGeofenceCallback.geofenceAddResultCb", "argument 1[].value2", outcomes},
      {"IZeldGeofenceCallback.geofenceRemoveResultCb", "argument 1[].value2", outcomes},
      {"IZeldGeofenceCallback.gnssGeofencePauseCb", "argument 2", outcomes},
      {"IZeldGeofenceCallback.gnssGeofenceResumeCb", "argument 2", outcomes},
      {"IGeofenceCallback.geofenceAddResultCb", "argument 1[].value2", outcomes},
      {"IGeofenceCallback.geofenceRemoveResultCb", "argument 1[].value2", outcomes},
      {"ICellFenceCallback.onCellfenceAdd", "argument 2", outcomes},
      {"ICellFenceCallback.onCellfenceOper", "argument 2", outcomes},
      {"ICellFenceInterface.operCellFence", "argument 1", {{kCellFenceRemove, "kCellFenceRemove"}}},
      {"IWififenceCallback.onWififenceAddCb", "argument 2", outcomes},
      {"IWififenceCallback.onWififencePauseCb", "argument 2", outcomes},
      {"IWififenceCallback.onWififenceRemoveCb", "argument 2", outcomes},
      {"IWififenceCallback.onWififenceResumeCb", "argument 2", outcomes},
      {"IWififenceInterface.getWififenceState",
       "result",
       {{kWifiFencePaused, "kWifiFencePaused"},
        {kWifiFenceActive, "kWifiFenceActive"},
        {kFenceUnknownId, "kFenceUnknownId"}}},
      {"IDiagnosticInterface.sendDiagnosticCmd", "argument 1.value1", commands},
  };
  return table;
}

}  // namespace zeldd
