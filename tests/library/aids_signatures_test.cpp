// The GNSS and sensor aid, offline database and diagnostics interfaces as the catalog sees them:
// argument and result types of every method and the fields of every record, written from the
// interfaces' documented tables, and the records' defaults on the wire.
#include "all_interfaces.h"
#include "call_table.h"

#include <gtest/gtest.h>

namespace {

using namespace zeld_test;

TEST(AidsTest, MethodSignatures) {
  const std::string loc = "GnssLocation";
  expectSignatures("IZeldGnssInterface",
                   {
                       {"onGnssLocationCb", {loc}, ""},
                       {"onGnssNmeaGprmcCb", {"boolean", "long"}, ""},
                       {"onGnssSvStatus", {"int"}, ""},
                       {"registerZeldGnssCallback", {"IZeldGnssCallback"}, ""},
                   });
  expectSignatures("IZeldGnssCallback", {{"reportZeldLocation", {loc}, ""}});
  expectSignatures("IGnssEEData", {
                                      {"injectEEData", {"String"}, "boolean"},
                                      {"setCallback", {"IGnssEEDataCallback"}, "boolean"},
                                  });
  expectSignatures("IGnssEEDataCallback", {{"downloadRequestCb", {}, ""}});
  expectSignatures("IInterferenceWeakInterface",
                   {{"registerInterferenceWeakCallback", {"IInterferenceWeakCallback"}, ""}});
  expectSignatures(
      "IInterferenceWeakCallback",
      {{"reportInterferenceDectect", {"IInterferenceWeakCallback.InterferenceDectectResult"}, ""}});
  expectSignatures(
      "IRemoteVehicleInterface",
      {
          {"registerRemoteVehicleCallback", {"IRemoteVehicleCallback"}, ""},
          {"sendMsgToPhone", {"String"}, ""},
          {"sendRemoteGnssLocation", {"IRemoteVehicleInterface.RemoteGnssLocation"}, ""},
          {"sendRemoteSensorData",
           {"int", "int", "IRemoteVehicleInterface.RemoteSensorData[]"},
           ""},
          {"sendRemoteVehicleData", {"IRemoteVehicleInterface.RemoteVehicleData[]"}, ""},
      });
  expectSignatures("IRemoteVehicleCallback", {{"sendMsgToVehCallback", {"String"}, ""}});
  expectSignatures("IPDRInterface", {
                                        {"disableFlpPdr", {}, "boolean"},
                                        {"enableFlpPdr", {"int", "int"}, "boolean"},
                                        {"registerPDRCallback", {"IPDRCallback"}, ""},
                                    });
  expectSignatures("IPDRCallback", {{"onPDRDataRequest", {"FlpPdrData[]"}, ""}});
  expectSignatures("IMMInterface", {
                                       {"registerMMCallback", {"IMMCallback"}, ""},
                                       {"sendMMData", {"byte[]"}, ""},
                                       {"sendPdrMMData", {"byte[]"}, ""},
                                   });
  expectSignatures("IMMCallback", {
                                      {"onMmDataRequest", {"double", "double", "int"}, ""},
                                      {"onPDRMmDataRequest", {"double", "double", "int"}, ""},
                                  });
  expectSignatures("ISDMInterface", {
                                        {"registerSDMCallback", {"ISDMCallback"}, ""},
                                        {"sendSdmData", {"long", "byte[]", "int", "int"}, "int"},
                                    });
  // The acknowledgement has code 1, the request code 2.
  expectSignatures("ISDMCallback", {
                                       {"onAckSdmDataResponse", {"long", "int"}, ""},
                                       {"onSdmDataRequest", {"long", "int"}, ""},
                                   });
}

TEST(OfflineDbTest, MethodSignatures) {
  // sendOfflineDbErrorCode comes last, after setOfflineDbCallback.
  expectSignatures("IOfflineDbInterface", {
                                              {"sendOfflineDb", {"OfflineDb"}, "int"},
                                              {"setOfflineDbCallback", {"IOfflineDbCallback"}, ""},
                                              {"sendOfflineDbErrorCode", {"int", "int"}, ""},
                                          });
  expectSignatures("IOfflineDbCallback", {
                                             {"onRequestCellDb", {"RequestCellDb"}, ""},
                                             {"onRequestWifiDb", {"RequestWifiDb"}, ""},
                                         });
}

TEST(DiagnosticTest, MethodSignatures) {
  expectSignatures("IDiagnosticInterface",
                   {
                       {"registerDiagnosticCallback", {"IDiagnosticCallback"}, ""},
                       {"sendDiagnosticCmd", {"DiagnosticRequest"}, "boolean"},
                   });
  expectSignatures("IDiagnosticCallback", {{"onDiagnosticDataReport", {"String"}, ""}});
}

// Fields named valueN in order, each of the type at its position.
std::vector<FieldRow> numbered(const std::vector<std::string>& types) {
  static const char* const kNames[] = {"value1",  "value2",  "value3",  "value4",  "value5",
                                       "value6",  "value7",  "value8",  "value9",  "value10",
                                       "value11", "value12", "value13", "value14", "value15",
                                       "value16", "value17"};
  std::vector<FieldRow> rows;
  for (size_t i = 0; i < types.size(); ++i) rows.push_back({kNames[i], types[i]});
  return rows;
}

std::vector<FieldRow> plus(std::vector<FieldRow> rows, const std::vector<FieldRow>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

TEST(AidsRecordTest, FieldsInOrderWithTheirTypes) {
  const std::string p = "vendor.tavlo.hardware.zeld.";
  expectRecordFields("IInterferenceWeakCallback.InterferenceDectectResult",
                     p + "IInterferenceWeakCallback.InterferenceDectectResult",
                     numbered({"byte", "byte", "int", "int", "int", "int"}));
  expectRecordFields("IRemoteVehicleInterface.RemoteGnssLocation",
                     p + "IRemoteVehicleInterface.RemoteGnssLocation",
                     numbered({"int", "int", "float", "int", "float", "int", "int", "int", "float",
                               "float", "float", "int", "int", "float", "float", "float", "int"}));
  expectRecordFields("IRemoteVehicleInterface.RemoteSensorData",
                     p + "IRemoteVehicleInterface.RemoteSensorData",
                     numbered({"int", "int", "float", "float", "float"}));
  expectRecordFields(
      "IRemoteVehicleInterface.RemoteVehicleData", p + "IRemoteVehicleInterface.RemoteVehicleData",
      numbered({"int", "int", "int", "float", "float", "float", "float", "float", "float", "int"}));
  expectRecordFields(
      "FlpPdrData", p + "FlpPdrData",
      numbered({"long", "int", "int", "int", "char", "char", "int", "int", "char", "char"}));
}

TEST(OfflineDbTest, RecordFieldsInOrderWithTheirTypes) {
  const std::string p = "vendor.tavlo.hardware.zeld.";
  expectRecordFields("OfflineDb", p + "OfflineDb", numbered({"int", "int", "int", "byte[]"}));
  expectRecordFields("RequestCellDb", p + "RequestCellDb",
                     plus(numbered({"int", "int"}), {{"gnssLocation", "GnssLocation"},
                                                     {"wifiScanResults", "WifiScanResult[]"},
                                                     {"cellPairs", "CellPair[]"}}));
  expectRecordFields(
      "RequestWifiDb", p + "RequestWifiDb",
      plus(numbered({"int", "int", "int", "int"}), {{"wifiScanResults", "WifiScanResult[]"}}));
  expectRecordFields("WifiScanResult", p + "WifiScanResult",
                     numbered({"int", "int", "int", "int", "byte[]"}));
  expectRecordFields("CellPair", p + "CellPair",
                     {{"currentCell", "CurrentCell"}, {"neighborCells", "NeighborCell[]"}});
  expectRecordFields(
      "CurrentCell", p + "CurrentCell",
      plus(numbered({"long", "int", "String", "int", "int", "int", "int", "long", "long"}),
           {{"ssbInfos", "SsbInfo[]"}}));
  expectRecordFields(
      "NeighborCell", p + "NeighborCell",
      plus(numbered({"int", "String", "int", "int", "int", "int"}), {{"ssbInfos", "SsbInfo[]"}}));
  expectRecordFields("SsbInfo", p + "SsbInfo", numbered({"int", "int"}));
}

TEST(DiagnosticTest, RecordFieldsInOrderWithTheirTypes) {
  expectRecordFields("DiagnosticRequest", "vendor.tavlo.hardware.zeld.DiagnosticRequest",
                     numbered({"int", "int", "int", "int"}));
}

// A default record of these types writes its size word and then nothing but zero bytes: every
// number zero, every string and array empty. The size follows from the field types alone.
TEST(AidsRecordTest, DefaultRecordsAreZeroAfterTheirSizeWord) {
  struct Case {
    const char* name;
    Bytes wire;
    size_t size;
  };
  auto wireOf = [](const auto& record) {
    ndk::ScopedAParcel parcel(AParcel_create());
    EXPECT_EQ(record.writeToParcel(parcel.get()), STATUS_OK);
    return bytesOf(parcel.get());
  };
  const Case cases[] = {
      {"InterferenceDectectResult",
       wireOf(zeld::IInterferenceWeakCallback::InterferenceDectectResult{}), 28},
      {"RemoteGnssLocation", wireOf(zeld::IRemoteVehicleInterface::RemoteGnssLocation{}), 72},
      {"RemoteSensorData", wireOf(zeld::IRemoteVehicleInterface::RemoteSensorData{}), 24},
      {"RemoteVehicleData", wireOf(zeld::IRemoteVehicleInterface::RemoteVehicleData{}), 44},
      {"FlpPdrData", wireOf(zeld::FlpPdrData{}), 48},
      {"OfflineDb", wireOf(zeld::OfflineDb{}), 20},
      {"RequestWifiDb", wireOf(zeld::RequestWifiDb{}), 24},
      {"WifiScanResult", wireOf(zeld::WifiScanResult{}), 24},
      // long, int, an empty string (length and terminator), four ints, two longs, no entries
      {"CurrentCell", wireOf(zeld::CurrentCell{}), 60},
      // int, an empty string, four ints, no entries
      {"NeighborCell", wireOf(zeld::NeighborCell{}), 36},
      {"SsbInfo", wireOf(zeld::SsbInfo{}), 12},
      {"DiagnosticRequest", wireOf(zeld::DiagnosticRequest{}), 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.wire.size(), c.size);
    EXPECT_EQ(static_cast<size_t>(wordAt(c.wire, 0)), c.size);
    EXPECT_EQ(Bytes(c.wire.begin() + 4, c.wire.end()), Bytes(c.size - 4, 0));
  }
}

}  // namespace
