// The GNSS and sensor aid interfaces and the diagnostics interface: codes, kinds, argument
// encodings, results, and what their stubs refuse.
#include "all_interfaces.h"
#include "method_calls.h"
#include "support.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace zeld_test;
using RemoteGnssLocation = zeld::IRemoteVehicleInterface::RemoteGnssLocation;
using RemoteSensorData = zeld::IRemoteVehicleInterface::RemoteSensorData;
using RemoteVehicleData = zeld::IRemoteVehicleInterface::RemoteVehicleData;
using InterferenceDectectResult = zeld::IInterferenceWeakCallback::InterferenceDectectResult;

// ---------------------------------------------------------------------------------------------
// Method tables, written from the interfaces' declarations independently of the library.

TEST(AidsTest, FusedGnssMethods) {
  using I = zeld::IZeldGnssInterface;
  using C = zeld::IZeldGnssCallback;
  expectMethodTable<zeld::BpZeldGnssInterface, RecordingZeldGnssInterface,
                    zeld::IZeldGnssInterfaceDefault, I>({
      {"onGnssLocationCb", 1, true, [](I& i) { return i.onGnssLocationCb(GnssLocation{}); }},
      {"onGnssNmeaGprmcCb", 2, true, [](I& i) { return i.onGnssNmeaGprmcCb(true, 1); }},
      {"onGnssSvStatus", 3, true, [](I& i) { return i.onGnssSvStatus(1); }},
      {"registerZeldGnssCallback", 4, false,
       [](I& i) { return i.registerZeldGnssCallback(nullptr); }},
  });
  expectMethodTable<zeld::BpZeldGnssCallback, RecordingZeldGnssCallback,
                    zeld::IZeldGnssCallbackDefault, C>({
      {"reportZeldLocation", 1, true, [](C& c) { return c.reportZeldLocation(GnssLocation{}); }},
  });
}

TEST(AidsTest, ExtendedEphemerisMethods) {
  using I = zeld::IGnssEEData;
  using C = zeld::IGnssEEDataCallback;
  expectMethodTable<zeld::BpGnssEEData, RecordingGnssEEData, zeld::IGnssEEDataDefault, I>({
      {"injectEEData", 1, false,
       [](I& i) {
         bool r;
         return i.injectEEData("ee", &r);
       }},
      {"setCallback", 2, false,
       [](I& i) {
         bool r;
         return i.setCallback(nullptr, &r);
       }},
  });
  expectMethodTable<zeld::BpGnssEEDataCallback, RecordingGnssEEDataCallback,
                    zeld::IGnssEEDataCallbackDefault, C>({
      {"downloadRequestCb", 1, true, [](C& c) { return c.downloadRequestCb(); }},
  });
}

TEST(AidsTest, InterferenceMethods) {
  using I = zeld::IInterferenceWeakInterface;
  using C = zeld::IInterferenceWeakCallback;
  expectMethodTable<zeld::BpInterferenceWeakInterface, RecordingInterferenceWeakInterface,
                    zeld::IInterferenceWeakInterfaceDefault, I>({
      {"registerInterferenceWeakCallback", 1, false,
       [](I& i) { return i.registerInterferenceWeakCallback(nullptr); }},
  });
  expectMethodTable<zeld::BpInterferenceWeakCallback, RecordingInterferenceWeakCallback,
                    zeld::IInterferenceWeakCallbackDefault, C>({
      {"reportInterferenceDectect", 1, true,
       [](C& c) { return c.reportInterferenceDectect(InterferenceDectectResult{}); }},
  });
}

TEST(AidsTest, RemoteVehicleMethods) {
  using I = zeld::IRemoteVehicleInterface;
  using C = zeld::IRemoteVehicleCallback;
  expectMethodTable<zeld::BpRemoteVehicleInterface, RecordingRemoteVehicleInterface,
                    zeld::IRemoteVehicleInterfaceDefault, I>({
      {"registerRemoteVehicleCallback", 1, false,
       [](I& i) { return i.registerRemoteVehicleCallback(nullptr); }},
      {"sendMsgToPhone", 2, false, [](I& i) { return i.sendMsgToPhone("m"); }},
      {"sendRemoteGnssLocation", 3, false,
       [](I& i) { return i.sendRemoteGnssLocation(RemoteGnssLocation{}); }},
      {"sendRemoteSensorData", 4, false, [](I& i) { return i.sendRemoteSensorData(1, 2, {}); }},
      {"sendRemoteVehicleData", 5, false, [](I& i) { return i.sendRemoteVehicleData({}); }},
  });
  expectMethodTable<zeld::BpRemoteVehicleCallback, RecordingRemoteVehicleCallback,
                    zeld::IRemoteVehicleCallbackDefault, C>({
      {"sendMsgToVehCallback", 1, true, [](C& c) { return c.sendMsgToVehCallback("m"); }},
  });
}

TEST(AidsTest, PedestrianDeadReckoningMethods) {
  using I = zeld::IPDRInterface;
  using C = zeld::IPDRCallback;
  expectMethodTable<zeld::BpPDRInterface, RecordingPDRInterface, zeld::IPDRInterfaceDefault, I>({
      {"disableFlpPdr", 1, false,
       [](I& i) {
         bool r;
         return i.disableFlpPdr(&r);
       }},
      {"enableFlpPdr", 2, false,
       [](I& i) {
         bool r;
         return i.enableFlpPdr(1, 2, &r);
       }},
      {"registerPDRCallback", 3, false, [](I& i) { return i.registerPDRCallback(nullptr); }},
  });
  expectMethodTable<zeld::BpPDRCallback, RecordingPDRCallback, zeld::IPDRCallbackDefault, C>({
      {"onPDRDataRequest", 1, true, [](C& c) { return c.onPDRDataRequest({}); }},
  });
}

TEST(AidsTest, MapMatchingMethods) {
  using I = zeld::IMMInterface;
  using C = zeld::IMMCallback;
  expectMethodTable<zeld::BpMMInterface, RecordingMMInterface, zeld::IMMInterfaceDefault, I>({
      {"registerMMCallback", 1, false, [](I& i) { return i.registerMMCallback(nullptr); }},
      {"sendMMData", 2, true, [](I& i) { return i.sendMMData({1}); }},
      {"sendPdrMMData", 3, true, [](I& i) { return i.sendPdrMMData({1}); }},
  });
  expectMethodTable<zeld::BpMMCallback, RecordingMMCallback, zeld::IMMCallbackDefault, C>({
      {"onMmDataRequest", 1, true, [](C& c) { return c.onMmDataRequest(1, 2, 3); }},
      {"onPDRMmDataRequest", 2, true, [](C& c) { return c.onPDRMmDataRequest(1, 2, 3); }},
  });
}

TEST(AidsTest, SdmMethodsWithTheAcknowledgementFirst) {
  using I = zeld::ISDMInterface;
  using C = zeld::ISDMCallback;
  expectMethodTable<zeld::BpSDMInterface, RecordingSDMInterface, zeld::ISDMInterfaceDefault, I>({
      {"registerSDMCallback", 1, false, [](I& i) { return i.registerSDMCallback(nullptr); }},
      {"sendSdmData", 2, false,
       [](I& i) {
         int32_t r;
         return i.sendSdmData(1, {2}, 3, 4, &r);
       }},
  });
  expectMethodTable<zeld::BpSDMCallback, RecordingSDMCallback, zeld::ISDMCallbackDefault, C>({
      {"onAckSdmDataResponse", 1, true, [](C& c) { return c.onAckSdmDataResponse(1, 2); }},
      {"onSdmDataRequest", 2, true, [](C& c) { return c.onSdmDataRequest(1, 2); }},
  });
}

TEST(AidsTest, DiagnosticMethods) {
  using I = zeld::IDiagnosticInterface;
  using C = zeld::IDiagnosticCallback;
  expectMethodTable<zeld::BpDiagnosticInterface, RecordingDiagnosticInterface,
                    zeld::IDiagnosticInterfaceDefault, I>({
      {"registerDiagnosticCallback", 1, false,
       [](I& i) { return i.registerDiagnosticCallback(nullptr); }},
      {"sendDiagnosticCmd", 2, false,
       [](I& i) {
         bool r;
         return i.sendDiagnosticCmd(zeld::DiagnosticRequest{}, &r);
       }},
  });
  expectMethodTable<zeld::BpDiagnosticCallback, RecordingDiagnosticCallback,
                    zeld::IDiagnosticCallbackDefault, C>({
      {"onDiagnosticDataReport", 1, true, [](C& c) { return c.onDiagnosticDataReport("r"); }},
  });
}

// ---------------------------------------------------------------------------------------------
// What travels: the arguments after the token, and what the implementation receives.

// Local objects of every interface of this file with a proxy of each.
struct Objects {
  template <typename Local, typename Bp>
  struct Pair {
    std::shared_ptr<Local> local = ndk::SharedRefBase::make<Local>();
    std::shared_ptr<Bp> proxy = ndk::SharedRefBase::make<Bp>(local->asBinder());
    AIBinder* binder() const { return local->asBinder().get(); }
  };
  Pair<RecordingZeldGnssInterface, zeld::BpZeldGnssInterface> gnss;
  Pair<RecordingZeldGnssCallback, zeld::BpZeldGnssCallback> gnssCallback;
  Pair<RecordingGnssEEData, zeld::BpGnssEEData> ee;
  Pair<RecordingGnssEEDataCallback, zeld::BpGnssEEDataCallback> eeCallback;
  Pair<RecordingInterferenceWeakCallback, zeld::BpInterferenceWeakCallback> interference;
  Pair<RecordingRemoteVehicleInterface, zeld::BpRemoteVehicleInterface> vehicle;
  Pair<RecordingRemoteVehicleCallback, zeld::BpRemoteVehicleCallback> vehicleCallback;
  Pair<RecordingPDRInterface, zeld::BpPDRInterface> pdr;
  Pair<RecordingPDRCallback, zeld::BpPDRCallback> pdrCallback;
  Pair<RecordingMMInterface, zeld::BpMMInterface> mm;
  Pair<RecordingMMCallback, zeld::BpMMCallback> mmCallback;
  Pair<RecordingSDMInterface, zeld::BpSDMInterface> sdm;
  Pair<RecordingSDMCallback, zeld::BpSDMCallback> sdmCallback;
  Pair<RecordingDiagnosticInterface, zeld::BpDiagnosticInterface> diagnostic;
  Pair<RecordingDiagnosticCallback, zeld::BpDiagnosticCallback> diagnosticCallback;
};

struct Delivery {
  const char* name;
  // Makes the call through one proxy of `Objects`; answers that proxy's binder.
  std::function<AIBinder*(Objects&)> send;
  // The last call its local object recorded.
  std::function<std::string(Objects&)> received;
  std::optional<Bytes> arguments;  // after the token; none where the request holds a binder
  std::string expected;            // what the implementation recorded
};

template <typename Pair, typename Call>
Delivery delivery(const char* name, Pair Objects::*pair, Call call, std::optional<Bytes> arguments,
                  std::string expected) {
  return Delivery{name,
                  [=](Objects& o) {
                    EXPECT_TRUE(call(*(o.*pair).proxy).isOk());
                    return (o.*pair).binder();
                  },
                  [=](Objects& o) { return (o.*pair).local->last(); }, std::move(arguments),
                  std::move(expected)};
}

Bytes doubles(std::initializer_list<double> values) {
  Bytes out;
  for (double v : values) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), raw, raw + sizeof(v));
  }
  return out;
}

std::vector<Delivery> deliveries() {
  RemoteGnssLocation remote;
  remote.value1 = 1;
  remote.value3 = 2.5f;
  remote.value17 = 17;
  RemoteVehicleData vehicleData;
  vehicleData.value10 = -10;
  zeld::FlpPdrData pdr;
  pdr.value5 = 0xFFFF;
  pdr.value10 = u'A';
  static bool ignoredBool;
  static int32_t ignoredInt;
  using O = Objects;
  return {
      delivery(
          "a boolean slot, then the long", &O::gnss,
          [](auto& p) { return p.onGnssNmeaGprmcCb(true, (1LL << 32) + 5); }, words({1, 5, 1}),
          "onGnssNmeaGprmcCb(true, 4294967301)"),
      delivery(
          "a null callback reaches the implementation as empty", &O::gnss,
          [](auto& p) { return p.registerZeldGnssCallback(nullptr); }, std::nullopt,
          "registerZeldGnssCallback(null)"),
      delivery(
          "the location follows its marker", &O::gnssCallback,
          [](auto& p) { return p.reportZeldLocation(sampleGnssLocation()); }, std::nullopt,
          "reportZeldLocation(" + sampleGnssLocation().toString() + ")"),
      delivery(
          "an empty string is not a null one", &O::ee,
          [](auto& p) { return p.injectEEData("", &ignoredBool); }, words({0, 0}),
          "injectEEData(\"\")"),
      delivery(
          "nothing after the token", &O::eeCallback, [](auto& p) { return p.downloadRequestCb(); },
          Bytes{}, "downloadRequestCb()"),
      delivery(
          "signed bytes in four-byte slots", &O::interference,
          [](auto& p) { return p.reportInterferenceDectect(sampleInterference()); },
          words({1, 28, -1, -128, 3, -4, 5, 0x7fffffff}),
          "reportInterferenceDectect(InterferenceDectectResult{value1: -1, value2: -128, value3: "
          "3, "
          "value4: -4, value5: 5, value6: 2147483647})"),
      delivery(
          "an empty message", &O::vehicle, [](auto& p) { return p.sendMsgToPhone(""); },
          words({0, 0}), "sendMsgToPhone(\"\")"),
      delivery(
          "a remote location of seventy-two bytes", &O::vehicle,
          [=](auto& p) { return p.sendRemoteGnssLocation(remote); },
          concat({words({1, 72, 1, 0, 0x40200000}), words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                  words({17})}),
          "sendRemoteGnssLocation(" + remote.toString() + ")"),
      delivery(
          "two integers, then an empty array", &O::vehicle,
          [](auto& p) { return p.sendRemoteSensorData(7, -8, {}); }, words({7, -8, 0}),
          "sendRemoteSensorData(7, -8, [])"),
      delivery(
          "vehicle data elements carry markers", &O::vehicle,
          [=](auto& p) { return p.sendRemoteVehicleData({vehicleData}); },
          words({1, 1, 44, 0, 0, 0, 0, 0, 0, 0, 0, 0, -10}),
          "sendRemoteVehicleData([" + vehicleData.toString() + "])"),
      delivery(
          "a message to the vehicle", &O::vehicleCallback,
          [](auto& p) { return p.sendMsgToVehCallback("go"); }, std::nullopt,
          "sendMsgToVehCallback(\"go\")"),
      delivery(
          "no arguments", &O::pdr, [](auto& p) { return p.disableFlpPdr(&ignoredBool); }, Bytes{},
          "disableFlpPdr()"),
      delivery(
          "two integers in order", &O::pdr,
          [](auto& p) { return p.enableFlpPdr(3, -4, &ignoredBool); }, words({3, -4}),
          "enableFlpPdr(3, -4)"),
      delivery(
          "char 0xFFFF reads back as 65535", &O::pdrCallback,
          [=](auto& p) { return p.onPDRDataRequest({pdr}); },
          words({1, 1, 48, 0, 0, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 65}),
          "onPDRDataRequest([FlpPdrData{value1: 0, value2: 0, value3: 0, value4: 0, value5: 65535, "
          "value6: 0, value7: 0, value8: 0, value9: 0, value10: 65}])"),
      delivery(
          "an empty PDR batch", &O::pdrCallback, [](auto& p) { return p.onPDRDataRequest({}); },
          words({0}), "onPDRDataRequest([])"),
      delivery(
          "five bytes padded to eight", &O::mm,
          [](auto& p) {
            return p.sendMMData({1, 2, 3, 0xfe, 0xff});
          },
          concat({words({5}), Bytes{1, 2, 3, 0xfe, 0xff, 0, 0, 0}}),
          "sendMMData([1, 2, 3, 254, 255])"),
      delivery(
          "an empty byte array", &O::mm, [](auto& p) { return p.sendPdrMMData({}); }, words({0}),
          "sendPdrMMData([])"),
      delivery(
          "two doubles, then the integer", &O::mmCallback,
          [](auto& p) { return p.onMmDataRequest(1.0, -2.0, 9); },
          concat({doubles({1.0, -2.0}), words({9})}), "onMmDataRequest(1, -2, 9)"),
      delivery(
          "the PDR lane alike", &O::mmCallback,
          [](auto& p) { return p.onPDRMmDataRequest(0.5, 4.0, -1); },
          concat({doubles({0.5, 4.0}), words({-1})}), "onPDRMmDataRequest(0.5, 4, -1)"),
      delivery(
          "an empty blob between the long and the integers", &O::sdm,
          [](auto& p) { return p.sendSdmData(-1, {}, 3, 4, &ignoredInt); },
          words({-1, -1, 0, 3, 4}), "sendSdmData(-1, [], 3, 4)"),
      delivery(
          "the long, then the integer", &O::sdmCallback,
          [](auto& p) { return p.onSdmDataRequest(1LL << 33, 2); }, words({0, 2, 2}),
          "onSdmDataRequest(8589934592, 2)"),
      delivery(
          "the acknowledgement alike", &O::sdmCallback,
          [](auto& p) { return p.onAckSdmDataResponse(-2, 1); }, words({-2, -1, 1}),
          "onAckSdmDataResponse(-2, 1)"),
      delivery(
          "a default request: marker and four zeros", &O::diagnostic,
          [](auto& p) { return p.sendDiagnosticCmd(zeld::DiagnosticRequest{}, &ignoredBool); },
          words({1, 20, 0, 0, 0, 0}),
          "sendDiagnosticCmd(DiagnosticRequest{value1: 0, value2: 0, value3: 0, value4: 0})"),
      delivery(
          "an empty report", &O::diagnosticCallback,
          [](auto& p) { return p.onDiagnosticDataReport(""); }, words({0, 0}),
          "onDiagnosticDataReport(\"\")"),
  };
}

TEST(AidsWireTest, ArgumentsTravelAsDeclaredAndArriveWhole) {
  Objects objects;
  for (const Delivery& d : deliveries()) {
    SCOPED_TRACE(d.name);
    AIBinder* binder = nullptr;
    const Bytes request = requestSentBy([&] { binder = d.send(objects); });
    if (d.arguments) {
      EXPECT_EQ(argumentsOf(binder, request), *d.arguments);
    }
    EXPECT_EQ(d.received(objects), d.expected);
  }
}

TEST(AidsWireTest, CallbackInTheSameProcessArrivesAsItself) {
  Objects objects;
  auto callback = ndk::SharedRefBase::make<RecordingDiagnosticCallback>();
  EXPECT_TRUE(objects.diagnostic.proxy->registerDiagnosticCallback(callback).isOk());
  EXPECT_EQ(objects.diagnostic.local->callback.get().get(), callback.get());
}

// ---------------------------------------------------------------------------------------------
// Results: the stub's default when the implementation sets none, the implementation's value,
// and nothing at all behind an error status.

template <typename R, typename Local, typename Call>
void expectResultRules(Local& local, const char* name, Call call, R chosen) {
  SCOPED_TRACE(name);
  local.answerWith(nullptr);
  R result = chosen;
  ASSERT_TRUE(call(&result).isOk());
  EXPECT_EQ(result, R{}) << "an unset result answers its default";

  local.setResult(name, chosen);
  result = R{};
  ASSERT_TRUE(call(&result).isOk());
  EXPECT_EQ(result, chosen);

  local.answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(21); });
  R untouched = chosen;
  EXPECT_EQ(call(&untouched).getServiceSpecificError(), 21);
  EXPECT_EQ(untouched, chosen) << "an error leaves the caller's result alone";
  local.answerWith(nullptr);
}

TEST(AidsResultTest, UnsetResultsAnswerDefaultsAndErrorsLeaveThemAlone) {
  Objects o;
  expectResultRules(
      *o.ee.local, "injectEEData", [&](bool* r) { return o.ee.proxy->injectEEData("x", r); }, true);
  expectResultRules(
      *o.ee.local, "setCallback", [&](bool* r) { return o.ee.proxy->setCallback(nullptr, r); },
      true);
  expectResultRules(
      *o.pdr.local, "disableFlpPdr", [&](bool* r) { return o.pdr.proxy->disableFlpPdr(r); }, true);
  expectResultRules(
      *o.pdr.local, "enableFlpPdr", [&](bool* r) { return o.pdr.proxy->enableFlpPdr(1, 2, r); },
      true);
  expectResultRules(
      *o.sdm.local, "sendSdmData",
      [&](int32_t* r) { return o.sdm.proxy->sendSdmData(1, {2}, 3, 4, r); }, -77);
  expectResultRules(
      *o.diagnostic.local, "sendDiagnosticCmd",
      [&](bool* r) { return o.diagnostic.proxy->sendDiagnosticCmd({}, r); }, true);
}

TEST(AidsResultTest, AnErrorReplyCarriesTheStatusHeaderAlone) {
  auto sdm = ndk::SharedRefBase::make<RecordingSDMInterface>();
  sdm->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(4); });
  const ndk::SpAIBinder binder = sdm->asBinder();  // one binder for every request below
  auto replyOf = [&](transaction_code_t code, const std::function<void(AParcel*)>& write) {
    ndk::ScopedAParcel request;
    EXPECT_EQ(AIBinder_prepareTransaction(binder.get(), request.getR()), STATUS_OK);
    write(request.get());
    ndk::ScopedAParcel reply;
    EXPECT_EQ(
        AIBinder_transact(binder.get(), code, request.getR(), reply.getR(), FLAG_PRIVATE_VENDOR),
        STATUS_OK);
    return bytesOf(reply.get());
  };
  // sendSdmData has an int result, the registration none: their error replies are alike.
  const Bytes withResult = replyOf(2, [](AParcel* p) {
    for (int32_t w : {1, 0, 0, 3, 4}) AParcel_writeInt32(p, w);
  });
  const Bytes withoutResult = replyOf(1, [](AParcel* p) { AParcel_writeStrongBinder(p, nullptr); });
  EXPECT_EQ(sdm->calls().size(), 2u);
  EXPECT_FALSE(withResult.empty());
  EXPECT_EQ(withResult, withoutResult);
}

// ---------------------------------------------------------------------------------------------
// Requests the stubs refuse before the implementation runs.

struct Refusal {
  const char* name;
  std::function<CallLog&(Objects&)> local;
  std::function<AIBinder*(Objects&)> binder;
  transaction_code_t code;
  Bytes arguments;
  std::optional<binder_status_t> expected;  // none: any failure, as the platform reports it
};

template <typename Pair>
Refusal refusal(const char* name, Pair Objects::*pair, transaction_code_t code, Bytes arguments,
                std::optional<binder_status_t> expected) {
  return Refusal{name,
                 [=](Objects& o) -> CallLog& { return *(o.*pair).local; },
                 [=](Objects& o) { return (o.*pair).binder(); },
                 code,
                 std::move(arguments),
                 expected};
}

TEST(AidsStubTest, NullAndBrokenValuesAreRefusedBeforeTheImplementation) {
  using O = Objects;
  constexpr binder_status_t kNull = STATUS_UNEXPECTED_NULL;
  const Refusal refusals[] = {
      refusal("location marker 0", &O::gnss, 1, words({0}), kNull),
      refusal("reported location marker 0", &O::gnssCallback, 1, words({0}), kNull),
      refusal("null ephemeris string", &O::ee, 1, words({-1}), kNull),
      refusal("interference marker 0", &O::interference, 1, words({0}), kNull),
      refusal("null message to the phone", &O::vehicle, 2, words({-1}), kNull),
      refusal("remote location marker 0", &O::vehicle, 3, words({0}), kNull),
      refusal("null sensor array", &O::vehicle, 4, words({1, 2, -1}), kNull),
      refusal("vehicle data element marker 0", &O::vehicle, 5,
              words({2, 1, 44, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kNull),
      refusal("null message to the vehicle", &O::vehicleCallback, 1, words({-1}), kNull),
      refusal("PDR element marker 0", &O::pdrCallback, 1, words({1, 0}), kNull),
      refusal("PDR envelope size 3", &O::pdrCallback, 1, words({1, 1, 3}), STATUS_BAD_VALUE),
      refusal("null map-matching bytes", &O::mm, 2, words({-1}), kNull),
      refusal("null PDR map-matching bytes", &O::mm, 3, words({-1}), kNull),
      refusal("null SDM bytes", &O::sdm, 2, words({1, 0, -1, 3, 4}), kNull),
      refusal("SDM bytes beyond the request", &O::sdm, 2, words({1, 0, 1000, 3, 4}), std::nullopt),
      refusal("diagnostic request marker 0", &O::diagnostic, 2, words({0, 20, 1, 2, 3, 4}), kNull),
      refusal("diagnostic envelope size 3", &O::diagnostic, 2, words({1, 3}), STATUS_BAD_VALUE),
      refusal("null diagnostic report", &O::diagnosticCallback, 1, words({-1}), kNull),
      refusal("a short request", &O::mmCallback, 1, words({0}), std::nullopt),
  };
  Objects objects;
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const size_t before = r.local(objects).calls().size();
    const binder_status_t status = transactWords(r.binder(objects), r.code, r.arguments);
    if (r.expected) {
      EXPECT_EQ(status, *r.expected);
    } else {
      EXPECT_NE(status, STATUS_OK);
    }
    EXPECT_EQ(r.local(objects).calls().size(), before);
  }
}

TEST(AidsStubTest, CodesBeyondTheTablesAreUnknown) {
  Objects o;
  EXPECT_EQ(transactWords(o.gnss.binder(), 5, {}), STATUS_UNKNOWN_TRANSACTION);
  EXPECT_EQ(transactWords(o.sdmCallback.binder(), 3, {}), STATUS_UNKNOWN_TRANSACTION);
  EXPECT_EQ(transactWords(o.diagnostic.binder(), 0, {}), STATUS_UNKNOWN_TRANSACTION);
}

// ---------------------------------------------------------------------------------------------
// Records: their sizes on the wire, and readers of other versions.

TEST(AidsRecordTest, WireSizesCountTheSizeWord) {
  struct Case {
    const char* name;
    Bytes wire;
    size_t size;
  };
  const Case cases[] = {
      {"RemoteGnssLocation", envelope(RemoteGnssLocation{}), 72},
      {"RemoteSensorData", envelope(RemoteSensorData{}), 24},
      {"RemoteVehicleData", envelope(RemoteVehicleData{}), 44},
      {"FlpPdrData", envelope(zeld::FlpPdrData{}), 48},
      {"InterferenceDectectResult", envelope(InterferenceDectectResult{}), 28},
      {"DiagnosticRequest", envelope(zeld::DiagnosticRequest{}), 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.wire.size(), c.size);
    EXPECT_EQ(static_cast<size_t>(wordAt(c.wire, 0)), c.size);
  }
}

// Reads `wire` into a default record as a stub does; answers the record and the end position.
template <typename R>
std::pair<R, int32_t> readDefault(const Bytes& wire) {
  ndk::ScopedAParcel parcel = parcelOf(wire);
  R record;
  EXPECT_EQ(record.readFromParcel(parcel.get()), STATUS_OK);
  return {record, AParcel_getDataPosition(parcel.get())};
}

TEST(AidsRecordTest, ShortEnvelopesLeaveDefaultsAndLongOnesAreSkipped) {
  {
    SCOPED_TRACE("interference, 12 bytes: the two bytes only");
    auto [r, end] = readDefault<InterferenceDectectResult>(words({12, -1, 127, 9, 9, 9, 9}));
    InterferenceDectectResult expected;
    expected.value1 = -1;
    expected.value2 = 127;
    EXPECT_EQ(r, expected);
    EXPECT_EQ(end, 12);
  }
  {
    SCOPED_TRACE("interference of a later version, 36 bytes");
    auto [r, end] = readDefault<InterferenceDectectResult>(words({36, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(r.value6, 6);
    EXPECT_EQ(end, 36);
  }
  {
    SCOPED_TRACE("remote location, 16 bytes: three fields");
    auto [r, end] = readDefault<RemoteGnssLocation>(words({16, 1, 2, 0x3f800000, 4, 5}));
    RemoteGnssLocation expected;
    expected.value1 = 1;
    expected.value2 = 2;
    expected.value3 = 1.0f;
    EXPECT_EQ(r, expected);
    EXPECT_EQ(end, 16);
  }
  {
    SCOPED_TRACE("remote location of a later version, 80 bytes");
    Bytes wire = words({80});
    for (int32_t i = 1; i <= 19; ++i) wire = concat({wire, words({i})});
    auto [r, end] = readDefault<RemoteGnssLocation>(wire);
    EXPECT_EQ(r.value17, 17);
    EXPECT_EQ(end, 80);
  }
  {
    SCOPED_TRACE("PDR data, 24 bytes: the long and three ints");
    auto [r, end] = readDefault<zeld::FlpPdrData>(words({24, 5, 0, 2, 3, 4, 0xFFFF, 6}));
    zeld::FlpPdrData expected;
    expected.value1 = 5;
    expected.value2 = 2;
    expected.value3 = 3;
    expected.value4 = 4;
    EXPECT_EQ(r, expected);
    EXPECT_EQ(end, 24);
  }
  {
    SCOPED_TRACE("diagnostic request, 12 bytes: two fields");
    auto [r, end] = readDefault<zeld::DiagnosticRequest>(words({12, 7, 8, 9, 10}));
    zeld::DiagnosticRequest expected;
    expected.value1 = 7;
    expected.value2 = 8;
    EXPECT_EQ(r, expected);
    EXPECT_EQ(end, 12);
  }
}

TEST(AidsRecordTest, CharsAreUnsignedAndBytesSigned) {
  zeld::FlpPdrData pdr;
  pdr.value5 = 0xFFFF;
  pdr.value9 = 0x8000;
  auto [back, end] = readDefault<zeld::FlpPdrData>(envelope(pdr));
  EXPECT_EQ(back.value5, 65535);
  EXPECT_EQ(back.value9, 0x8000);
  EXPECT_EQ(end, 48);
  // A char slot holding more than 16 bits reads back its low 16.
  auto [wide, wideEnd] =
      readDefault<zeld::FlpPdrData>(words({48, 0, 0, 0, 0, 0, 0x1FFFF, 0, 0, 0, 0, 0}));
  EXPECT_EQ(wide.value5, 65535);
  (void)wideEnd;
  auto [interference, at] = readDefault<InterferenceDectectResult>(envelope(sampleInterference()));
  EXPECT_EQ(interference.value1, -1);
  EXPECT_EQ(interference.value2, -128);
  (void)at;
}

}  // namespace
