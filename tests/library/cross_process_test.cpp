// The library between two processes: this test is the client, zeld_test_daemon the daemon.
#include "all_interfaces.h"
#include "bindings/text.h"
#include "daemon_environment.h"
#include "support.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace zeld_test;
using ::aidl::android::hardware::gnss::GnssLocation;

[[maybe_unused]] ::testing::Environment* const gDaemon =
    ::testing::AddGlobalTestEnvironment(new Daemon);

template <typename T>
class CrossProcessIdentityTest : public ::testing::Test {};
TYPED_TEST_SUITE(CrossProcessIdentityTest, AllInterfaces, InterfaceName);

TYPED_TEST(CrossProcessIdentityTest, ProxyAnswersVersionAndHashOnce) {
  using I = typename TypeParam::I;
  const std::string instance = std::string(I::descriptor) + "/default";
  ndk::SpAIBinder binder(AServiceManager_checkService(instance.c_str()));
  ASSERT_NE(binder.get(), nullptr);
  std::shared_ptr<I> proxy = I::fromBinder(binder);
  ASSERT_NE(proxy, nullptr);
  EXPECT_TRUE(proxy->isRemote());
  ASSERT_NE(std::dynamic_pointer_cast<typename TypeParam::Bp>(proxy), nullptr);

  Wiretap tap;
  for (int i = 0; i < 2; ++i) {
    int32_t version = 0;
    std::string hash;
    ASSERT_TRUE(proxy->getInterfaceVersion(&version).isOk());
    ASSERT_TRUE(proxy->getInterfaceHash(&hash).isOk());
    EXPECT_EQ(version, 2);
    EXPECT_EQ(hash, kPackageHash);
  }
  EXPECT_EQ(tap.sent().size(), 2u);  // the second round came from the caches
}

// ---------------------------------------------------------------------------------------------

class RootEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = zeld::IZeldLbs::fromBinder(Daemon::rootBinder);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->isRemote());
    // Two-way callbacks answer with an error of the client's, which the daemon reports back.
    callback->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(33); });
    ASSERT_TRUE(root->registerLbsServiceCallback(callback).isOk());
  }
  void TearDown() override {
    if (root) (void)root->registerLbsServiceCallback(nullptr);
  }

  // What the daemon reports once it has seen `call`.
  static std::string echoOf(const std::string& call) {
    return "setChrDataCallback(-1, 0, " + zeld::bindings::quoted(call) + ")";
  }

  std::shared_ptr<zeld::IZeldLbs> root;
  std::shared_ptr<RecordingZeldLbsCallback> callback =
      ndk::SharedRefBase::make<RecordingZeldLbsCallback>();
};

TEST_F(RootEndToEndTest, DaemonCallsEveryCallbackMethodBack) {
  const char* expected[] = {
      "arStatusCallback(1099511627776, 1, 2, 3)",
      "gpsStateCallback(4)",
      "onRequestNLPLocation([FlpWifiInfo{wifiInfos: [WifiInfo{value1: [1, 2, 3, 4, 5, 6], value2: "
      "0}], value2: 10}], "
      "[FlpCellInfo{cellInfos: [CellInfo{value1: 0, value2: 0, value3: 0, value4: 0, value5: 0}, "
      "CellInfo{value1: 0, value2: 0, value3: 0, value4: 0, value5: 65535}], value2: 0}])",
      "onSendExcept2Lbs(5)",
      "quickTtffCommandCallback(6)",
      "setChrDataCallback(7, 8, \"chr\")",
      "wifiCommandCallback(9)",
      "wlanScanCommandCallback(10, WlanScanInfo{value1: 3, value2: 0, wlanApRequestLocInfo: "
      "WlanApRequestLocInfo{"
      "lppeBitString1: LppeBitString{value1: 0, value2: \"\"}, value2: false, lppeBitString3: "
      "LppeBitString{value1: 0, value2: \"ap\"}}})",
  };
  for (const char* call : expected) EXPECT_TRUE(callback->waitFor(call)) << call;
  // Two-way answers reach the daemon; oneway ones cannot.
  const char* reports[] = {"arStatusCallback: 33",         "gpsStateCallback: 33",
                           "onRequestNLPLocation: ok",     "onSendExcept2Lbs: ok",
                           "quickTtffCommandCallback: 33", "setChrDataCallback: 33",
                           "wifiCommandCallback: 33",      "wlanScanCommandCallback: 33"};
  for (const char* report : reports) {
    EXPECT_TRUE(callback->waitFor("setChrDataCallback(-2, 0, \"" + std::string(report) + "\")"))
        << report;
  }
}

TEST_F(RootEndToEndTest, EveryKindOfStateReachesTheDaemon) {
  zeld::NlpLocation nlp;
  nlp.value1 = 1700000000000;
  nlp.value2 = 31.25;
  nlp.value14 = u'N';
  zeld::WlanApLocationInfo ap;
  ap.value1 = true;
  ap.lppeBitString.value2 = "bits";
  ap.value10 = -128;
  GnssLocation fix;
  fix.gnssLocationFlags = GnssLocation::HAS_LAT_LONG;
  fix.latitudeDegrees = 48.85;
  fix.elapsedRealtime.timestampNs = 12345;

  struct Push {
    std::function<ndk::ScopedAStatus()> send;
    std::string call;
  };
  const Push pushes[] = {
      {[&] { return root->cleanUpCorvane(static_cast<zeld::CorvaneStatus>(3)); },
       "cleanUpCorvane(3)"},
      {[&] { return root->injectLocation(2, fix); }, "injectLocation(2, " + fix.toString() + ")"},
      {[&] { return root->sendBatteryState(80); }, "sendBatteryState(80)"},
      {[&] { return root->sendCityCode(10); }, "sendCityCode(10)"},
      {[&] { return root->sendHDGnssMode(1); }, "sendHDGnssMode(1)"},
      {[&] { return root->sendHereWifiLocation(nlp); },
       "sendHereWifiLocation(" + nlp.toString() + ")"},
      {[&] { return root->sendVetraDynamicConfig(1, 2, 3, 4); },
       "sendVetraDynamicConfig(1, 2, 3, 4)"},
      {[&] {
         return root->sendVetraExtraInfo(5, {6, 7});
       },
       "sendVetraExtraInfo(5, [6, 7])"},
      {[&] {
         return root->sendKtNLPLocation({fix, GnssLocation{}});
       },
       "sendKtNLPLocation([" + fix.toString() + ", " + GnssLocation{}.toString() + "])"},
      {[&] { return root->sendKtNLPStatus({}); }, "sendKtNLPStatus([])"},
      {[&] { return root->sendLocationSourceStatus(1, 0); }, "sendLocationSourceStatus(1, 0)"},
      {[&] { return root->sendMapNavigatingState(2); }, "sendMapNavigatingState(2)"},
      {[&] { return root->sendMccCode(460); }, "sendMccCode(460)"},
      {[&] { return root->sendNetworkRoamingState(0); }, "sendNetworkRoamingState(0)"},
      {[&] { return root->sendQuickTtffLocation(9, nlp); },
       "sendQuickTtffLocation(9, " + nlp.toString() + ")"},
      {[&] { return root->sendScreenState(1); }, "sendScreenState(1)"},
      {[&] { return root->sendWlanApLocationInfo({ap}); },
       "sendWlanApLocationInfo([" + ap.toString() + "])"},
  };
  for (const Push& push : pushes) {
    SCOPED_TRACE(push.call);
    EXPECT_TRUE(push.send().isOk());
    EXPECT_TRUE(callback->waitFor(echoOf(push.call)));
  }
  bool matched = true;
  EXPECT_TRUE(root->sendMapMatchingResult(1, 2.5, 3.5, 4.5, 5, &matched).isOk());
  EXPECT_FALSE(matched);  // the daemon leaves it unset
  int32_t capabilities = -1;
  EXPECT_TRUE(root->getSupportAblity(&capabilities).isOk());
  EXPECT_EQ(capabilities, 0);
  EXPECT_TRUE(callback->waitFor(echoOf("sendMapMatchingResult(1, 2.5, 3.5, 4.5, 5)")));
}

// Each getter answers a working reference to the daemon's feature object.
template <typename I, typename Getter>
void expectFeature(zeld::IZeldLbs& root, Getter getter) {
  SCOPED_TRACE(I::descriptor);
  std::shared_ptr<I> feature;
  ASSERT_TRUE((root.*getter)(&feature).isOk());
  ASSERT_NE(feature, nullptr);
  EXPECT_TRUE(feature->isRemote());
  int32_t version = 0;
  EXPECT_TRUE(feature->getInterfaceVersion(&version).isOk());
  EXPECT_EQ(version, 2);
  // Asked again, the same remote object comes back as the same proxy binder.
  std::shared_ptr<I> again;
  ASSERT_TRUE((root.*getter)(&again).isOk());
  EXPECT_EQ(again->asBinder().get(), feature->asBinder().get());
  // It is the object the daemon publishes under "<descriptor>/default": reached through that
  // instance, the same proxy binder too.
  const std::string instance = std::string(I::descriptor) + "/default";
  ndk::SpAIBinder published(AServiceManager_checkService(instance.c_str()));
  EXPECT_EQ(feature->asBinder().get(), published.get());
}

TEST_F(RootEndToEndTest, EveryGetterHandsOutAWorkingReference) {
  using L = zeld::IZeldLbs;
  expectFeature<zeld::ICellBatchingInterface>(*root, &L::getCellBatchingInterface);
  expectFeature<zeld::ICellFenceInterface>(*root, &L::getCellFenceInterface);
  expectFeature<zeld::IDiagnosticInterface>(*root, &L::getDiagnosticInterface);
  expectFeature<zeld::IGnssEEData>(*root, &L::getExtensionEEData);
  expectFeature<zeld::IFlpLocationBatchingInterface>(*root, &L::getFlpLocationBatchingInterface);
  expectFeature<zeld::IZeldGeofenceInterface>(*root, &L::getZeldGeofenceInterface);
  expectFeature<zeld::IZeldGnssInterface>(*root, &L::getZeldGnssInterface);
  expectFeature<zeld::IGeofenceInterface>(*root, &L::getGeofenceInterface);
  expectFeature<zeld::IGnssBatchingInterface>(*root, &L::getGnssBatchingInterface);
  expectFeature<zeld::IInterferenceWeakInterface>(*root, &L::getInterferenceWeakInterface);
  expectFeature<zeld::IMMInterface>(*root, &L::getMMInterface);
  expectFeature<zeld::IOfflineDbInterface>(*root, &L::getOfflineDbInterface);
  expectFeature<zeld::IPDRInterface>(*root, &L::getPDRInterface);
  expectFeature<zeld::IRemoteVehicleInterface>(*root, &L::getRemoteVehicleInterface);
  expectFeature<zeld::ISDMInterface>(*root, &L::getSDMInterface);
  expectFeature<zeld::IWififenceInterface>(*root, &L::getWififenceInterface);
}

}  // namespace
