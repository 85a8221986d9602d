// The aid, offline database and diagnostics interfaces between two processes: the client gets
// each feature from the root, registers its callback, and calls flow both ways. The daemon
// reports every call it records through the root callback and calls every method of each
// callback it is handed (zeld_test_daemon.cpp).
#include "all_interfaces.h"
#include "bindings/text.h"
#include "daemon_environment.h"
#include "support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace zeld_test;

class AidsEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = zeld::IZeldLbs::fromBinder(Daemon::rootBinder);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->registerLbsServiceCallback(observer).isOk());
  }
  void TearDown() override {
    if (root) (void)root->registerLbsServiceCallback(nullptr);
  }

  template <typename I>
  std::shared_ptr<I> feature(ndk::ScopedAStatus (zeld::IZeldLbs::*getter)(std::shared_ptr<I>*)) {
    std::shared_ptr<I> got;
    EXPECT_TRUE(((*root).*getter)(&got).isOk());
    EXPECT_NE(got, nullptr);
    if (got) {
      EXPECT_TRUE(got->isRemote());
    }
    return got;
  }

  // The daemon recorded `call`: its report has reached the observer.
  ::testing::AssertionResult daemonGot(const std::string& call) {
    const std::string report =
        "setChrDataCallback(-1, 0, " + zeld::bindings::quoted(reportOf(call)) + ")";
    if (observer->waitFor(report)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the daemon did not report " << reportOf(call);
  }

  // Each call of `sends` succeeds and reaches the daemon as `expected`.
  struct Send {
    std::function<ndk::ScopedAStatus()> call;
    std::string expected;
  };
  void expectDelivered(const std::vector<Send>& sends) {
    for (const Send& send : sends) {
      SCOPED_TRACE(send.expected);
      EXPECT_TRUE(send.call().isOk());
      EXPECT_TRUE(daemonGot(send.expected));
    }
  }

  static void expectCalledBack(const CallLog& callback, const std::vector<std::string>& calls) {
    for (const std::string& call : calls) EXPECT_TRUE(callback.waitFor(call)) << call;
  }

  std::shared_ptr<zeld::IZeldLbs> root;
  std::shared_ptr<RecordingZeldLbsCallback> observer =
      ndk::SharedRefBase::make<RecordingZeldLbsCallback>();
};

TEST_F(AidsEndToEndTest, FusedGnss) {
  auto gnss = feature(&zeld::IZeldLbs::getZeldGnssInterface);
  ASSERT_NE(gnss, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingZeldGnssCallback>();
  ASSERT_TRUE(gnss->registerZeldGnssCallback(callback).isOk());
  expectCalledBack(*callback, {"reportZeldLocation(" + sampleGnssLocation().toString() + ")"});
  const GnssLocation fix = sampleGnssLocation();
  expectDelivered({
      {[&] { return gnss->onGnssLocationCb(fix); }, "onGnssLocationCb(" + fix.toString() + ")"},
      {[&] { return gnss->onGnssNmeaGprmcCb(true, -1); }, "onGnssNmeaGprmcCb(true, -1)"},
      {[&] { return gnss->onGnssSvStatus(12); }, "onGnssSvStatus(12)"},
  });
}

TEST_F(AidsEndToEndTest, ExtendedEphemeris) {
  auto ee = feature(&zeld::IZeldLbs::getExtensionEEData);
  ASSERT_NE(ee, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingGnssEEDataCallback>();
  bool accepted = true;
  ASSERT_TRUE(ee->setCallback(callback, &accepted).isOk());
  EXPECT_FALSE(accepted);  // the daemon leaves it unset
  EXPECT_TRUE(daemonGot("setCallback(IGnssEEDataCallback)"));
  expectCalledBack(*callback, {"downloadRequestCb()"});
  bool injected = true;
  const std::string data = "$EE,1,2,3*\xc2\xb0";
  EXPECT_TRUE(ee->injectEEData(data, &injected).isOk());
  EXPECT_FALSE(injected);
  EXPECT_TRUE(daemonGot(describeCall("injectEEData", data)));
}

TEST_F(AidsEndToEndTest, InterferenceDetection) {
  auto interference = feature(&zeld::IZeldLbs::getInterferenceWeakInterface);
  ASSERT_NE(interference, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingInterferenceWeakCallback>();
  ASSERT_TRUE(interference->registerInterferenceWeakCallback(callback).isOk());
  expectCalledBack(*callback,
                   {"reportInterferenceDectect(" + sampleInterference().toString() + ")"});
}

TEST_F(AidsEndToEndTest, RemoteVehicle) {
  auto vehicle = feature(&zeld::IZeldLbs::getRemoteVehicleInterface);
  ASSERT_NE(vehicle, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingRemoteVehicleCallback>();
  ASSERT_TRUE(vehicle->registerRemoteVehicleCallback(callback).isOk());
  expectCalledBack(*callback,
                   {describeCall("sendMsgToVehCallback",
                                 std::string("to the vehicle: \xe4\xbd\xa0\xe5\xa5\xbd"))});
  zeld::IRemoteVehicleInterface::RemoteGnssLocation location;
  location.value1 = 1;
  location.value9 = -0.25f;
  location.value17 = 17;
  std::vector<zeld::IRemoteVehicleInterface::RemoteSensorData> sensors(2);
  sensors[1].value5 = 9.81f;
  std::vector<zeld::IRemoteVehicleInterface::RemoteVehicleData> data(1);
  data[0].value10 = -3;
  expectDelivered({
      {[&] { return vehicle->sendMsgToPhone("to the phone"); }, "sendMsgToPhone(\"to the phone\")"},
      {[&] { return vehicle->sendRemoteGnssLocation(location); },
       describeCall("sendRemoteGnssLocation", location)},
      {[&] { return vehicle->sendRemoteSensorData(4, 5, sensors); },
       describeCall("sendRemoteSensorData", 4, 5, sensors)},
      {[&] { return vehicle->sendRemoteVehicleData(data); },
       describeCall("sendRemoteVehicleData", data)},
  });
}

TEST_F(AidsEndToEndTest, PedestrianDeadReckoning) {
  auto pdr = feature(&zeld::IZeldLbs::getPDRInterface);
  ASSERT_NE(pdr, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingPDRCallback>();
  ASSERT_TRUE(pdr->registerPDRCallback(callback).isOk());
  expectCalledBack(*callback, {describeCall("onPDRDataRequest", samplePdrData())});
  EXPECT_NE(callback->last().find("value5: 65535"), std::string::npos);
  bool enabled = true;
  EXPECT_TRUE(pdr->enableFlpPdr(2, 3, &enabled).isOk());
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(daemonGot("enableFlpPdr(2, 3)"));
  bool disabled = true;
  EXPECT_TRUE(pdr->disableFlpPdr(&disabled).isOk());
  EXPECT_FALSE(disabled);
  EXPECT_TRUE(daemonGot("disableFlpPdr()"));
}

TEST_F(AidsEndToEndTest, MapMatching) {
  auto mm = feature(&zeld::IZeldLbs::getMMInterface);
  ASSERT_NE(mm, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingMMCallback>();
  ASSERT_TRUE(mm->registerMMCallback(callback).isOk());
  expectCalledBack(*callback,
                   {"onMmDataRequest(31.5, -121.25, 7)", "onPDRMmDataRequest(-0.5, 1e-09, -8)"});
  const std::vector<uint8_t> tile = {0x00, 0x7f, 0x80, 0xff, 0x10};
  expectDelivered({
      {[&] { return mm->sendMMData(tile); }, "sendMMData([0, 127, 128, 255, 16])"},
      {[&] { return mm->sendPdrMMData({}); }, "sendPdrMMData([])"},
  });
}

TEST_F(AidsEndToEndTest, SdmData) {
  auto sdm = feature(&zeld::IZeldLbs::getSDMInterface);
  ASSERT_NE(sdm, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingSDMCallback>();
  ASSERT_TRUE(sdm->registerSDMCallback(callback).isOk());
  expectCalledBack(*callback,
                   {"onAckSdmDataResponse(8589934592, 1)", "onSdmDataRequest(-8589934592, 2)"});
  int32_t answer = -1;
  EXPECT_TRUE(sdm->sendSdmData(7, {1, 2, 3}, 8, 9, &answer).isOk());
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(daemonGot("sendSdmData(7, [1, 2, 3], 8, 9)"));
}

TEST_F(AidsEndToEndTest, Diagnostics) {
  auto diagnostics = feature(&zeld::IZeldLbs::getDiagnosticInterface);
  ASSERT_NE(diagnostics, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingDiagnosticCallback>();
  ASSERT_TRUE(diagnostics->registerDiagnosticCallback(callback).isOk());
  expectCalledBack(*callback, {"onDiagnosticDataReport(\"\")",
                               "onDiagnosticDataReport(\"gnss: 12 satellites\")"});
  zeld::DiagnosticRequest request;
  request.value1 = 1;
  request.value4 = -4;
  bool handled = true;
  EXPECT_TRUE(diagnostics->sendDiagnosticCmd(request, &handled).isOk());
  EXPECT_FALSE(handled);
  EXPECT_TRUE(daemonGot(describeCall("sendDiagnosticCmd", request)));
}

TEST_F(AidsEndToEndTest, OfflineDatabase) {
  auto db = feature(&zeld::IZeldLbs::getOfflineDbInterface);
  ASSERT_NE(db, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingOfflineDbCallback>();
  ASSERT_TRUE(db->setOfflineDbCallback(callback).isOk());
  expectCalledBack(*callback, {describeCall("onRequestCellDb", sampleRequestCellDb()),
                               describeCall("onRequestWifiDb", sampleRequestWifiDb())});

  zeld::OfflineDb blob;
  blob.value1 = 1;
  blob.value2 = 2;
  blob.value3 = 3;
  blob.value4.resize(300 * 1024);
  for (size_t i = 0; i < blob.value4.size(); ++i) blob.value4[i] = static_cast<uint8_t>(i * 7);
  int32_t answer = -1;
  EXPECT_TRUE(db->sendOfflineDb(blob, &answer).isOk());
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(daemonGot(describeCall("sendOfflineDb", blob)));  // the digest of every byte
  expectDelivered(
      {{[&] { return db->sendOfflineDbErrorCode(-1, 2); }, "sendOfflineDbErrorCode(-1, 2)"}});
}

// The platform gives one transaction at most 1 MiB - 8 KiB of data, as a device's binder
// buffer does: a blob that fills it arrives; one byte more fails on the sender, whole.
TEST_F(AidsEndToEndTest, BlobsUpToTheTransactionLimit) {
  constexpr size_t kTransactionLimit = 1024 * 1024 - 8 * 1024;
  auto db = feature(&zeld::IZeldLbs::getOfflineDbInterface);
  ASSERT_NE(db, nullptr);
  zeld::OfflineDb blob;
  int32_t answer = 0;
  const Bytes empty = [&] {
    Wiretap tap;
    EXPECT_TRUE(db->sendOfflineDb(blob, &answer).isOk());
    return tap.sent().empty() ? Bytes() : tap.sent()[0].request;
  }();
  ASSERT_FALSE(empty.empty());
  ASSERT_EQ(empty.size() % 4, 0u);

  blob.value4.assign(kTransactionLimit - empty.size(), 0xa5);
  blob.value4.back() = 0x5a;
  EXPECT_TRUE(db->sendOfflineDb(blob, &answer).isOk());
  EXPECT_TRUE(daemonGot(describeCall("sendOfflineDb", blob)));

  blob.value4.push_back(0x01);
  const size_t reportsBefore = observer->calls().size();
  ndk::ScopedAStatus over = db->sendOfflineDb(blob, &answer);
  EXPECT_EQ(over.getStatus(), STATUS_FAILED_TRANSACTION);
  EXPECT_EQ(observer->calls().size(), reportsBefore) << "nothing reached the daemon";
  // The connection carries on.
  expectDelivered(
      {{[&] { return db->sendOfflineDbErrorCode(5, 6); }, "sendOfflineDbErrorCode(5, 6)"}});
  EXPECT_EQ(observer->calls().size(), reportsBefore + 1);
}

}  // namespace
