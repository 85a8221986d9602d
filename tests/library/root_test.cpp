// The root service and its callback: codes, kinds, argument encodings and results.
#include "all_interfaces.h"
#include "interface_checks.h"
#include "support.h"

#include <android/binder_stability.h>

#include <aidl/android/hardware/gnss/GnssLocation.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace zeld_test;
using ::aidl::android::hardware::gnss::GnssLocation;

// Written from the interface's method table, independently of the library's sources.
std::vector<MethodCall<zeld::IZeldLbs>> rootCalls() {
  using S = ndk::ScopedAStatus;
  using zeld::IZeldLbs;
  return {
      {"cleanUpCorvane", 1, true,
       [](IZeldLbs& i) { return i.cleanUpCorvane(zeld::CorvaneStatus{}); }},
      {"getCellBatchingInterface", 2, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::ICellBatchingInterface> r;
         return i.getCellBatchingInterface(&r);
       }},
      {"getCellFenceInterface", 3, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::ICellFenceInterface> r;
         return i.getCellFenceInterface(&r);
       }},
      {"getDiagnosticInterface", 4, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IDiagnosticInterface> r;
         return i.getDiagnosticInterface(&r);
       }},
      {"getExtensionEEData", 5, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IGnssEEData> r;
         return i.getExtensionEEData(&r);
       }},
      {"getFlpLocationBatchingInterface", 6, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IFlpLocationBatchingInterface> r;
         return i.getFlpLocationBatchingInterface(&r);
       }},
      {"getZeldGeofenceInterface", 7, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IZeldGeofenceInterface> r;
         return i.getZeldGeofenceInterface(&r);
       }},
      {"getZeldGnssInterface", 8, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IZeldGnssInterface> r;
         return i.getZeldGnssInterface(&r);
       }},
      {"getGeofenceInterface", 9, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IGeofenceInterface> r;
         return i.getGeofenceInterface(&r);
       }},
      {"getGnssBatchingInterface", 10, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IGnssBatchingInterface> r;
         return i.getGnssBatchingInterface(&r);
       }},
      {"getInterferenceWeakInterface", 11, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IInterferenceWeakInterface> r;
         return i.getInterferenceWeakInterface(&r);
       }},
      {"getMMInterface", 12, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IMMInterface> r;
         return i.getMMInterface(&r);
       }},
      {"getOfflineDbInterface", 13, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IOfflineDbInterface> r;
         return i.getOfflineDbInterface(&r);
       }},
      {"getPDRInterface", 14, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IPDRInterface> r;
         return i.getPDRInterface(&r);
       }},
      {"getRemoteVehicleInterface", 15, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IRemoteVehicleInterface> r;
         return i.getRemoteVehicleInterface(&r);
       }},
      {"getSDMInterface", 16, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::ISDMInterface> r;
         return i.getSDMInterface(&r);
       }},
      {"getWififenceInterface", 17, false,
       [](IZeldLbs& i) {
         std::shared_ptr<zeld::IWififenceInterface> r;
         return i.getWififenceInterface(&r);
       }},
      {"injectLocation", 18, true, [](IZeldLbs& i) { return i.injectLocation(1, GnssLocation{}); }},
      {"registerLbsServiceCallback", 19, false,
       [](IZeldLbs& i) { return i.registerLbsServiceCallback(nullptr); }},
      {"sendBatteryState", 20, false, [](IZeldLbs& i) { return i.sendBatteryState(1); }},
      {"sendCityCode", 21, true, [](IZeldLbs& i) { return i.sendCityCode(1); }},
      {"sendHDGnssMode", 22, true, [](IZeldLbs& i) { return i.sendHDGnssMode(1); }},
      {"sendHereWifiLocation", 23, false,
       [](IZeldLbs& i) { return i.sendHereWifiLocation(zeld::NlpLocation{}); }},
      {"sendVetraDynamicConfig", 24, false,
       [](IZeldLbs& i) { return i.sendVetraDynamicConfig(1, 2, 3, 4); }},
      {"sendVetraExtraInfo", 25, false, [](IZeldLbs& i) { return i.sendVetraExtraInfo(1, {}); }},
      {"sendKtNLPLocation", 26, true, [](IZeldLbs& i) { return i.sendKtNLPLocation({}); }},
      {"sendKtNLPStatus", 27, true, [](IZeldLbs& i) { return i.sendKtNLPStatus({}); }},
      {"sendLocationSourceStatus", 28, true,
       [](IZeldLbs& i) { return i.sendLocationSourceStatus(1, 2); }},
      {"sendMapMatchingResult", 29, false,
       [](IZeldLbs& i) {
         bool r;
         return i.sendMapMatchingResult(1, 2, 3, 4, 5, &r);
       }},
      {"sendMapNavigatingState", 30, false,
       [](IZeldLbs& i) { return i.sendMapNavigatingState(1); }},
      {"sendMccCode", 31, true, [](IZeldLbs& i) { return i.sendMccCode(1); }},
      {"sendNetworkRoamingState", 32, false,
       [](IZeldLbs& i) { return i.sendNetworkRoamingState(1); }},
      {"sendQuickTtffLocation", 33, false,
       [](IZeldLbs& i) { return i.sendQuickTtffLocation(1, zeld::NlpLocation{}); }},
      {"sendScreenState", 34, false, [](IZeldLbs& i) { return i.sendScreenState(1); }},
      {"sendWlanApLocationInfo", 35, false,
       [](IZeldLbs& i) { return i.sendWlanApLocationInfo({}); }},
      {"getSupportAblity", 36, false,
       [](IZeldLbs& i) -> S {
         int32_t r;
         return i.getSupportAblity(&r);
       }},
  };
}

std::vector<MethodCall<zeld::IZeldLbsCallback>> callbackCalls() {
  using zeld::IZeldLbsCallback;
  return {
      {"arStatusCallback", 1, false,
       [](IZeldLbsCallback& c) { return c.arStatusCallback(1, 2, 3, 4); }},
      {"gpsStateCallback", 2, false, [](IZeldLbsCallback& c) { return c.gpsStateCallback(1); }},
      {"onRequestNLPLocation", 3, true,
       [](IZeldLbsCallback& c) { return c.onRequestNLPLocation({}, {}); }},
      {"onSendExcept2Lbs", 4, true, [](IZeldLbsCallback& c) { return c.onSendExcept2Lbs(1); }},
      {"quickTtffCommandCallback", 5, false,
       [](IZeldLbsCallback& c) { return c.quickTtffCommandCallback(1); }},
      {"setChrDataCallback", 6, false,
       [](IZeldLbsCallback& c) { return c.setChrDataCallback(1, 2, "x"); }},
      {"wifiCommandCallback", 7, false,
       [](IZeldLbsCallback& c) { return c.wifiCommandCallback(1); }},
      {"wlanScanCommandCallback", 8, false,
       [](IZeldLbsCallback& c) { return c.wlanScanCommandCallback(1, zeld::WlanScanInfo{}); }},
  };
}

TEST(RootTest, EveryMethodHasItsCodeAndKind) {
  expectCodesAndKinds<zeld::BpZeldLbs>(ndk::SharedRefBase::make<RecordingZeldLbs>(), rootCalls());
}

TEST(RootTest, EveryCallbackMethodHasItsCodeAndKind) {
  expectCodesAndKinds<zeld::BpZeldLbsCallback>(ndk::SharedRefBase::make<RecordingZeldLbsCallback>(),
                                               callbackCalls());
}

TEST(RootTest, DefaultImplementationsAnswerUnknownTransaction) {
  expectDefaultAnswersUnknown<zeld::IZeldLbsDefault>(rootCalls());
  expectDefaultAnswersUnknown<zeld::IZeldLbsCallbackDefault>(callbackCalls());
}

TEST(RootTest, OnewayFailuresAreNotReported) {
  expectOnlyTwoWayFailuresReported<zeld::BpZeldLbs>(ndk::SharedRefBase::make<RecordingZeldLbs>(),
                                                    rootCalls());
}

// ---------------------------------------------------------------------------------------------
// Argument encodings, read off the request after the interface token.

class RootWireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    proxy = ndk::SharedRefBase::make<zeld::BpZeldLbs>(lbs->asBinder());
    callbackProxy = ndk::SharedRefBase::make<zeld::BpZeldLbsCallback>(callback->asBinder());
    int32_t ignored;
    Wiretap tap;
    ASSERT_TRUE(proxy->getSupportAblity(&ignored).isOk());
    ASSERT_TRUE(callbackProxy->gpsStateCallback(0).isOk());
    ASSERT_EQ(tap.sent().size(), 2u);
    // A request without arguments is the token alone; one int follows the callback's.
    EXPECT_EQ(tap.sent()[0].request.size(), tokenSizeOf(lbs->asBinder().get()));
    EXPECT_EQ(tap.sent()[1].request.size(), tokenSizeOf(callback->asBinder().get()) + 4);
  }
  // The arguments of the one request `send` makes to the root service, or to its callback.
  Bytes lbsArguments(const std::function<void()>& send) {
    return argumentsSentBy(lbs->asBinder().get(), send);
  }
  Bytes callbackArguments(const std::function<void()>& send) {
    return argumentsSentBy(callback->asBinder().get(), send);
  }
  std::shared_ptr<RecordingZeldLbs> lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  std::shared_ptr<RecordingZeldLbsCallback> callback =
      ndk::SharedRefBase::make<RecordingZeldLbsCallback>();
  std::shared_ptr<zeld::BpZeldLbs> proxy;
  std::shared_ptr<zeld::BpZeldLbsCallback> callbackProxy;
};

TEST_F(RootWireTest, NlpLocationArgumentsFollowTheirInteger) {
  zeld::NlpLocation location;
  location.value8 = 8;
  Bytes here = lbsArguments([&] { EXPECT_TRUE(proxy->sendHereWifiLocation(location).isOk()); });
  ASSERT_EQ(here.size(), 4u + 76u);
  EXPECT_EQ(wordAt(here, 0), 1);   // marker
  EXPECT_EQ(wordAt(here, 4), 76);  // envelope size

  Bytes quick =
      lbsArguments([&] { EXPECT_TRUE(proxy->sendQuickTtffLocation(42, location).isOk()); });
  ASSERT_EQ(quick.size(), 4u + 4u + 76u);
  EXPECT_EQ(wordAt(quick, 0), 42);
  EXPECT_EQ(wordAt(quick, 4), 1);
  EXPECT_EQ(lbs->last().substr(0, 26), "sendQuickTtffLocation(42, ");
}

TEST_F(RootWireTest, MapMatchingArgumentsInOrder) {
  Bytes args = lbsArguments([&] {
    bool result = true;
    EXPECT_TRUE(proxy->sendMapMatchingResult(-1, 1.0, 2.0, 0.5, 9, &result).isOk());
    EXPECT_FALSE(result);  // the implementation left it unset
  });
  EXPECT_EQ(args, concat({words({-1, -1}), words({0, 0x3ff00000, 0, 0x40000000, 0, 0x3fe00000}),
                          words({9})}));
  lbs->setResult("sendMapMatchingResult", true);
  bool result = false;
  EXPECT_TRUE(proxy->sendMapMatchingResult(0, 0, 0, 0, 0, &result).isOk());
  EXPECT_TRUE(result);
}

TEST_F(RootWireTest, EmptyArraysAreValid) {
  EXPECT_EQ(lbsArguments([&] { EXPECT_TRUE(proxy->sendVetraExtraInfo(3, {}).isOk()); }),
            words({3, 0}));
  EXPECT_EQ(lbs->last(), "sendVetraExtraInfo(3, [])");
  EXPECT_EQ(lbsArguments([&] { EXPECT_TRUE(proxy->sendWlanApLocationInfo({}).isOk()); }),
            words({0}));
  EXPECT_EQ(lbs->last(), "sendWlanApLocationInfo([])");
  EXPECT_TRUE(proxy->sendKtNLPLocation({}).isOk());
  EXPECT_TRUE(proxy->sendKtNLPStatus({}).isOk());
  EXPECT_EQ(lbs->calls().back(), "sendKtNLPStatus([])");
  EXPECT_TRUE(callbackProxy->onRequestNLPLocation({}, {}).isOk());
  EXPECT_EQ(callback->last(), "onRequestNLPLocation([], [])");
  EXPECT_TRUE(callbackProxy->setChrDataCallback(1, 2, "").isOk());
  EXPECT_EQ(callback->last(), "setChrDataCallback(1, 2, \"\")");
}

TEST_F(RootWireTest, ArrayElementsCarryMarkers) {
  std::vector<zeld::WlanApLocationInfo> infos(2);
  Bytes args = lbsArguments([&] { EXPECT_TRUE(proxy->sendWlanApLocationInfo(infos).isOk()); });
  ASSERT_EQ(args.size(), 4u + 2 * (4u + 60u));
  EXPECT_EQ(wordAt(args, 0), 2);
  EXPECT_EQ(wordAt(args, 4), 1);
  EXPECT_EQ(wordAt(args, 8), 60);
  EXPECT_EQ(wordAt(args, 4 + 64), 1);
}

TEST_F(RootWireTest, GnssLocationFollowsItsInteger) {
  GnssLocation fix;
  fix.latitudeDegrees = 1.5;
  Bytes args = lbsArguments([&] { EXPECT_TRUE(proxy->injectLocation(7, fix).isOk()); });
  EXPECT_EQ(wordAt(args, 0), 7);
  EXPECT_EQ(wordAt(args, 4), 1);  // marker, then the platform record's envelope
  EXPECT_EQ(static_cast<size_t>(wordAt(args, 8)), args.size() - 8);
  EXPECT_EQ(lbs->last(), "injectLocation(7, " + fix.toString() + ")");
}

TEST_F(RootWireTest, WlanScanInfoCarriesThreeMarkers) {
  Bytes args = callbackArguments(
      [&] { EXPECT_TRUE(callbackProxy->wlanScanCommandCallback(5, zeld::WlanScanInfo{}).isOk()); });
  // int, marker, WlanScanInfo{size, v1, v2, marker, WlanApRequestLocInfo{size, marker,
  // LppeBitString{size, v1, ""}, v2, marker, LppeBitString{size, v1, ""}}}
  EXPECT_EQ(args, words({5, 1, 64, 0, 0, 1, 48, 1, 16, 0, 0, 0, 0, 1, 16, 0, 0, 0}));
}

TEST_F(RootWireTest, ArStatusWritesTheLongFirst) {
  EXPECT_EQ(callbackArguments(
                [&] { EXPECT_TRUE(callbackProxy->arStatusCallback(1LL << 32, 2, 3, 4).isOk()); }),
            words({0, 1, 2, 3, 4}));
}

TEST_F(RootWireTest, WifiInfoIsTwentyBytesWithItsSixBytes) {
  zeld::FlpWifiInfo wifi;
  wifi.wifiInfos.resize(1);
  wifi.wifiInfos[0].value1 = {0xa, 0xb, 0xc, 0xd, 0xe, 0xf};
  wifi.wifiInfos[0].value2 = -2;
  wifi.value2 = 3;
  Bytes args = callbackArguments(
      [&] { EXPECT_TRUE(callbackProxy->onRequestNLPLocation({wifi}, {}).isOk()); });
  const Bytes wifiInfo =
      concat({words({20, 6}), Bytes{0xa, 0xb, 0xc, 0xd, 0xe, 0xf, 0, 0}, words({-2})});
  // FlpWifiInfo[1]{marker, size, WifiInfo[1]{marker, WifiInfo}, value2 (long)}, then
  // FlpCellInfo[0].
  EXPECT_EQ(args,
            concat({words({1, 1, 4 + 4 + 4 + 20 + 8, 1, 1}), wifiInfo, words({3, 0}), words({0})}));
  EXPECT_EQ(callback->calls().size(), 2u);
}

TEST_F(RootWireTest, WifiInfoWithAnotherLengthFailsTheWholeRequest) {
  for (int32_t length : {5, 7, 0, -1}) {
    SCOPED_TRACE(length);
    ndk::ScopedAParcel request;
    ASSERT_EQ(AIBinder_prepareTransaction(callback->asBinder().get(), request.getR()), STATUS_OK);
    // FlpWifiInfo[1] holding one WifiInfo whose byte array has `length` entries.
    for (int32_t w : {1, 1, 40, 1, 1, 20, length, 0, 0, 0, 0, 0})
      AParcel_writeInt32(request.get(), w);
    AParcel_writeInt32(request.get(), 0);  // FlpCellInfo[0]
    ndk::ScopedAParcel reply;
    const size_t before = callback->calls().size();
    EXPECT_NE(AIBinder_transact(callback->asBinder().get(), 3, request.getR(), reply.getR(),
                                FLAG_PRIVATE_VENDOR),
              STATUS_OK);
    EXPECT_EQ(callback->calls().size(), before);
  }
}

// ---------------------------------------------------------------------------------------------
// Getters and the callback registration.

TEST_F(RootWireTest, GettersHandOutReferencesOrNothing) {
  // Empty answer: ok and an empty pointer.
  std::shared_ptr<zeld::ICellFenceInterface> fence =
      ndk::SharedRefBase::make<LocalObjectOf<zeld::BnCellFenceInterface>::type>();
  EXPECT_TRUE(proxy->getCellFenceInterface(&fence).isOk());
  EXPECT_EQ(fence, nullptr);

  // A reference: the feature object itself, in this process.
  auto diagnostics = ndk::SharedRefBase::make<LocalObjectOf<zeld::BnDiagnosticInterface>::type>();
  lbs->features[2] = diagnostics->asBinder();
  std::shared_ptr<zeld::IDiagnosticInterface> got;
  EXPECT_TRUE(proxy->getDiagnosticInterface(&got).isOk());
  EXPECT_EQ(got.get(), diagnostics.get());

  // An error: the error, and the caller's pointer untouched.
  lbs->answerWith([] { return ndk::ScopedAStatus::fromExceptionCode(EX_UNSUPPORTED_OPERATION); });
  std::shared_ptr<zeld::IDiagnosticInterface> untouched = diagnostics;
  ndk::ScopedAStatus status = proxy->getDiagnosticInterface(&untouched);
  EXPECT_EQ(status.getExceptionCode(), EX_UNSUPPORTED_OPERATION);
  EXPECT_EQ(untouched.get(), diagnostics.get());
}

TEST_F(RootWireTest, RegisterCallbackPassesReferencesAndEmptiness) {
  EXPECT_TRUE(proxy->registerLbsServiceCallback(callback).isOk());
  EXPECT_EQ(lbs->callback.get().get(), callback.get());
  lbs->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(8); });
  EXPECT_EQ(proxy->registerLbsServiceCallback(nullptr).getServiceSpecificError(), 8);
  EXPECT_EQ(lbs->callback.get(), nullptr);
  EXPECT_EQ(lbs->last(), "registerLbsServiceCallback(null)");
}

TEST_F(RootWireTest, AnyEnumerationValuePasses) {
  EXPECT_EQ(lbsArguments([&] {
              EXPECT_TRUE(proxy->cleanUpCorvane(static_cast<zeld::CorvaneStatus>(-99)).isOk());
            }),
            words({-99}));
  EXPECT_EQ(lbs->last(), "cleanUpCorvane(-99)");
}

}  // namespace
