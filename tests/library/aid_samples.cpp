#include "aid_samples.h"

#include <cstdio>

namespace zeld_test {

GnssLocation sampleGnssLocation() {
  GnssLocation fix;
  fix.gnssLocationFlags = GnssLocation::HAS_LAT_LONG | GnssLocation::HAS_ALTITUDE;
  fix.latitudeDegrees = 31.2304;
  fix.longitudeDegrees = 121.4737;
  fix.altitudeMeters = 4.5;
  fix.timestampMillis = 1700000000123;
  fix.elapsedRealtime.timestampNs = 987654321;
  return fix;
}

zeld::IInterferenceWeakCallback::InterferenceDectectResult sampleInterference() {
  zeld::IInterferenceWeakCallback::InterferenceDectectResult result;
  result.value1 = -1;
  result.value2 = -128;
  result.value3 = 3;
  result.value4 = -4;
  result.value5 = 5;
  result.value6 = 0x7fffffff;
  return result;
}

std::vector<zeld::FlpPdrData> samplePdrData() {
  zeld::FlpPdrData first;
  first.value1 = -(1LL << 40);
  first.value2 = 2;
  first.value5 = 0xFFFF;
  first.value6 = u'P';
  first.value10 = 0x8000;
  zeld::FlpPdrData second;
  second.value7 = 7;
  second.value9 = 1;
  return {first, second};
}

namespace {
zeld::SsbInfo ssb(int32_t index, int32_t power) {
  zeld::SsbInfo info;
  info.value1 = index;
  info.value2 = power;
  return info;
}

zeld::WifiScanResult scan(int32_t level, std::vector<uint8_t> bssid) {
  zeld::WifiScanResult result;
  result.value1 = level;
  result.value4 = 2412;
  result.value5 = std::move(bssid);
  return result;
}
}  // namespace

zeld::RequestCellDb sampleRequestCellDb() {
  zeld::CellPair first;
  first.currentCell.value1 = 460001234567890;
  first.currentCell.value2 = 3;
  first.currentCell.value3 = "46001";
  first.currentCell.value7 = -95;
  first.currentCell.value9 = -1;
  first.currentCell.ssbInfos = {ssb(0, -80), ssb(7, -91)};
  zeld::NeighborCell near;
  near.value1 = 101;
  near.value2 = "46011";
  near.ssbInfos = {ssb(2, -99)};
  zeld::NeighborCell far;
  far.value2 = "";  // an empty string and an empty list at the deepest level
  far.value6 = 6;
  first.neighborCells = {near, far};
  zeld::CellPair second;
  second.currentCell.value3 = "serving";
  second.currentCell.ssbInfos = {ssb(1, 1)};

  zeld::RequestCellDb request;
  request.value1 = 1;
  request.value2 = -2;
  request.gnssLocation = sampleGnssLocation();
  request.wifiScanResults = {scan(-40, {0xde, 0xad, 0xbe, 0xef, 0x00, 0xff}), scan(-70, {})};
  request.cellPairs = {first, second};
  return request;
}

zeld::RequestWifiDb sampleRequestWifiDb() {
  zeld::RequestWifiDb request;
  request.value1 = 10;
  request.value2 = 20;
  request.value3 = 30;
  request.value4 = -40;
  request.wifiScanResults = {scan(-55, {0x80, 0x7f, 0x01})};
  return request;
}

void callEveryMethod(zeld::IZeldGnssCallback& callback) {
  (void)callback.reportZeldLocation(sampleGnssLocation());
}
void callEveryMethod(zeld::IGnssEEDataCallback& callback) { (void)callback.downloadRequestCb(); }
void callEveryMethod(zeld::IInterferenceWeakCallback& callback) {
  (void)callback.reportInterferenceDectect(sampleInterference());
}
void callEveryMethod(zeld::IRemoteVehicleCallback& callback) {
  (void)callback.sendMsgToVehCallback("to the vehicle: \xe4\xbd\xa0\xe5\xa5\xbd");
}
void callEveryMethod(zeld::IPDRCallback& callback) {
  (void)callback.onPDRDataRequest(samplePdrData());
}
void callEveryMethod(zeld::IMMCallback& callback) {
  (void)callback.onMmDataRequest(31.5, -121.25, 7);
  (void)callback.onPDRMmDataRequest(-0.5, 1e-9, -8);
}
void callEveryMethod(zeld::ISDMCallback& callback) {
  (void)callback.onAckSdmDataResponse(1LL << 33, 1);
  (void)callback.onSdmDataRequest(-(1LL << 33), 2);
}
void callEveryMethod(zeld::IOfflineDbCallback& callback) {
  (void)callback.onRequestCellDb(sampleRequestCellDb());
  (void)callback.onRequestWifiDb(sampleRequestWifiDb());
}
void callEveryMethod(zeld::IDiagnosticCallback& callback) {
  (void)callback.onDiagnosticDataReport("");
  (void)callback.onDiagnosticDataReport("gnss: 12 satellites");
}

std::string reportOf(const std::string& call) {
  constexpr size_t kWholeUpTo = 16 * 1024;
  if (call.size() <= kWholeUpTo) return call;
  uint32_t digest = 2166136261u;  // FNV-1a
  for (unsigned char c : call) digest = (digest ^ c) * 16777619u;
  char text[64];
  std::snprintf(text, sizeof(text), "(%zu characters, digest %08x)", call.size(), digest);
  return call.substr(0, call.find('(')) + text;
}

}  // namespace zeld_test
