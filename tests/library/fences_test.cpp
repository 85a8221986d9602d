// The four geofence families: codes and kinds, record sizes and envelopes, markers, results.
#include "all_interfaces.h"
#include "call_table.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>

#include <gtest/gtest.h>

namespace {

using namespace zeld_test;
using ::aidl::android::hardware::gnss::GnssLocation;
using S = ndk::ScopedAStatus;
using ZG = zeld::IZeldGeofenceInterface;
using ZGC = zeld::IZeldGeofenceCallback;
using G = zeld::IGeofenceInterface;
using GC = zeld::IGeofenceCallback;
using CF = zeld::ICellFenceInterface;
using CFC = zeld::ICellFenceCallback;
using WF = zeld::IWififenceInterface;
using WFC = zeld::IWififenceCallback;

// ---------------------------------------------------------------------------------------------
// Codes and kinds, written from the interfaces' documented tables.

TEST(FencesTest, FusedGeofenceMethodTables) {
  expectMethodTable<zeld::BpZeldGeofenceInterface, RecordingZeldGeofenceInterface,
                    zeld::IZeldGeofenceInterfaceDefault>(std::vector<Call<ZG>>{
      {"addGeofences", 1, false, [](ZG& i) { return i.addGeofences({}); }},
      {"addPolygonGeofences", 2, false, [](ZG& i) { return i.addPolygonGeofences({}); }},
      {"getCurrentLocation", 3, true, [](ZG& i) { return i.getCurrentLocation(); }},
      {"getGeofenceSize", 4, true, [](ZG& i) { return i.getGeofenceSize(); }},
      {"getGeofenceStatus", 5, false,
       [](ZG& i) -> S {
         int32_t r;
         return i.getGeofenceStatus(1, &r);
       }},
      {"pauseGeofence", 6, false, [](ZG& i) { return i.pauseGeofence(1); }},
      {"removeGeofences", 7, false, [](ZG& i) { return i.removeGeofences({1}); }},
      {"resumeGeofence", 8, false, [](ZG& i) { return i.resumeGeofence(1, 2); }},
      {"setGeofenceCallback", 9, false, [](ZG& i) { return i.setGeofenceCallback(nullptr); }},
  });
  expectMethodTable<zeld::BpZeldGeofenceCallback, RecordingZeldGeofenceCallback,
                    zeld::IZeldGeofenceCallbackDefault>(std::vector<Call<ZGC>>{
      {"geofenceAddResultCb", 1, true, [](ZGC& c) { return c.geofenceAddResultCb({}); }},
      {"geofenceRemoveResultCb", 2, true, [](ZGC& c) { return c.geofenceRemoveResultCb({}); }},
      {"gnssGeofencePauseCb", 3, true, [](ZGC& c) { return c.gnssGeofencePauseCb(1, 2); }},
      {"gnssGeofenceResumeCb", 4, true, [](ZGC& c) { return c.gnssGeofenceResumeCb(1, 2); }},
      {"gnssGeofenceStatusCb", 5, true, [](ZGC& c) { return c.gnssGeofenceStatusCb(1, {}); }},
      {"gnssGeofenceTransitionCb", 6, true,
       [](ZGC& c) { return c.gnssGeofenceTransitionCb(1, {}, 2, 3); }},
      {"onGetCurrentLocationCb", 7, true,
       [](ZGC& c) { return c.onGetCurrentLocationCb(1, {}, 2, 3); }},
      {"onGetGeofenceSizeCb", 8, true, [](ZGC& c) { return c.onGetGeofenceSizeCb({}); }},
      {"onGpsIntervalChangeCb", 9, true, [](ZGC& c) { return c.onGpsIntervalChangeCb({}); }},
      {"setGeofenceChrDataCallback", 10, true,
       [](ZGC& c) { return c.setGeofenceChrDataCallback(1, 2, "x"); }},
  });
}

TEST(FencesTest, PlainGeofenceMethodTables) {
  expectMethodTable<zeld::BpGeofenceInterface, RecordingGeofenceInterface,
                    zeld::IGeofenceInterfaceDefault>(std::vector<Call<G>>{
      {"addGeofences", 1, true, [](G& i) { return i.addGeofences({}); }},
      {"addPolygonGeofences", 2, true, [](G& i) { return i.addPolygonGeofences({}); }},
      {"getGeofenceStatus", 3, false,
       [](G& i) -> S {
         int32_t r;
         return i.getGeofenceStatus(1, &r);
       }},
      {"removeGeofences", 4, true, [](G& i) { return i.removeGeofences({}); }},
      {"setGeofenceCallback", 5, false, [](G& i) { return i.setGeofenceCallback(nullptr); }},
  });
  expectMethodTable<zeld::BpGeofenceCallback, RecordingGeofenceCallback,
                    zeld::IGeofenceCallbackDefault>(std::vector<Call<GC>>{
      {"geofenceAddResultCb", 1, true, [](GC& c) { return c.geofenceAddResultCb({}); }},
      {"geofenceRemoveResultCb", 2, true, [](GC& c) { return c.geofenceRemoveResultCb({}); }},
  });
}

TEST(FencesTest, CellFenceMethodTables) {
  expectMethodTable<zeld::BpCellFenceInterface, RecordingCellFenceInterface,
                    zeld::ICellFenceInterfaceDefault>(std::vector<Call<CF>>{
      {"addCellFence", 1, true, [](CF& i) { return i.addCellFence(1, {}); }},
      {"cellTrajectorySwitch", 2, false,
       [](CF& i) -> S {
         bool r;
         return i.cellTrajectorySwitch(CF::CellFenceSwitchStatus{}, &r);
       }},
      {"getCellfenceSize", 3, true, [](CF& i) { return i.getCellfenceSize(); }},
      {"injectGnssFenceResult", 4, false,
       [](CF& i) -> S {
         bool r;
         return i.injectGnssFenceResult({}, &r);
       }},
      {"operCellFence", 5, true, [](CF& i) { return i.operCellFence(1, {}); }},
      {"registerCellFenceCallback", 6, false,
       [](CF& i) { return i.registerCellFenceCallback(nullptr); }},
      {"requestTrajectory", 7, false,
       [](CF& i) -> S {
         bool r;
         return i.requestTrajectory(&r);
       }},
  });
  expectMethodTable<zeld::BpCellFenceCallback, RecordingCellFenceCallback,
                    zeld::ICellFenceCallbackDefault>(std::vector<Call<CFC>>{
      {"onCellFenceChanged", 1, true, [](CFC& c) { return c.onCellFenceChanged({}); }},
      {"onCellTrajectoryChanged", 2, true, [](CFC& c) { return c.onCellTrajectoryChanged({}); }},
      {"onCellfenceAdd", 3, true, [](CFC& c) { return c.onCellfenceAdd(1, 2); }},
      {"onCellfenceOper", 4, true, [](CFC& c) { return c.onCellfenceOper(1, 2); }},
      {"onGetCellfenceSizeCb", 5, true, [](CFC& c) { return c.onGetCellfenceSizeCb({}); }},
  });
}

TEST(FencesTest, WifiFenceMethodTables) {
  expectMethodTable<zeld::BpWififenceInterface, RecordingWififenceInterface,
                    zeld::IWififenceInterfaceDefault>(std::vector<Call<WF>>{
      {"addWifiFence", 1, true, [](WF& i) { return i.addWifiFence(1, {}); }},
      {"getWififenceSize", 2, true, [](WF& i) { return i.getWififenceSize(); }},
      {"getWififenceState", 3, false,
       [](WF& i) -> S {
         int32_t r;
         return i.getWififenceState(1, &r);
       }},
      {"pauseWififence", 4, true, [](WF& i) { return i.pauseWififence(1, {}); }},
      {"removeWififences", 5, true, [](WF& i) { return i.removeWififences(1, {}); }},
      {"resumeWififence", 6, true, [](WF& i) { return i.resumeWififence(1, {}); }},
      {"setWififenceCallback", 7, false, [](WF& i) { return i.setWififenceCallback(nullptr); }},
  });
  expectMethodTable<zeld::BpWififenceCallback, RecordingWififenceCallback,
                    zeld::IWififenceCallbackDefault>(std::vector<Call<WFC>>{
      {"onGetWififenceSizeCb", 1, true, [](WFC& c) { return c.onGetWififenceSizeCb({}); }},
      {"onWififenceAddCb", 2, true, [](WFC& c) { return c.onWififenceAddCb(1, 2); }},
      {"onWififencePauseCb", 3, true, [](WFC& c) { return c.onWififencePauseCb(1, 2); }},
      {"onWififenceRemoveCb", 4, true, [](WFC& c) { return c.onWififenceRemoveCb(1, 2); }},
      {"onWififenceResumeCb", 5, true, [](WFC& c) { return c.onWififenceResumeCb(1, 2); }},
      {"onWififenceStatusCb", 6, true, [](WFC& c) { return c.onWififenceStatusCb(1, {}); }},
      {"onWififenceTransitionCb", 7, true,
       [](WFC& c) { return c.onWififenceTransitionCb(1, {}, 2, 3); }},
      {"onWifiFenceSimilarityRpt", 8, true, [](WFC& c) { return c.onWifiFenceSimilarityRpt({}); }},
  });
}

// Argument and result types, written from the interfaces' documented tables.
TEST(FencesTest, MethodSignatures) {
  const std::string loc = "GnssLocation";
  expectSignatures(
      "IZeldGeofenceInterface",
      {
          {"addGeofences", {"IZeldGeofenceInterface.GeofenceRequest[]"}, ""},
          {"addPolygonGeofences", {"IZeldGeofenceInterface.GeofencePolygonRequest[]"}, ""},
          {"getCurrentLocation", {}, ""},
          {"getGeofenceSize", {}, ""},
          {"getGeofenceStatus", {"int"}, "int"},
          {"pauseGeofence", {"int"}, ""},
          {"removeGeofences", {"int[]"}, ""},
          {"resumeGeofence", {"int", "int"}, ""},
          {"setGeofenceCallback", {"IZeldGeofenceCallback"}, ""},
      });
  expectSignatures("IZeldGeofenceCallback",
                   {
                       {"geofenceAddResultCb", {"IZeldGeofenceCallback.GeofenceResult[]"}, ""},
                       {"geofenceRemoveResultCb", {"IZeldGeofenceCallback.GeofenceResult[]"}, ""},
                       {"gnssGeofencePauseCb", {"int", "int"}, ""},
                       {"gnssGeofenceResumeCb", {"int", "int"}, ""},
                       {"gnssGeofenceStatusCb", {"int", loc}, ""},
                       {"gnssGeofenceTransitionCb", {"int", loc, "int", "long"}, ""},
                       {"onGetCurrentLocationCb", {"int", loc, "long", "long"}, ""},
                       {"onGetGeofenceSizeCb", {"ZdGeofenceSize"}, ""},
                       {"onGpsIntervalChangeCb", {"GpsConfig"}, ""},
                       {"setGeofenceChrDataCallback", {"int", "int", "String"}, ""},
                   });
  expectSignatures("IGeofenceInterface",
                   {
                       {"addGeofences", {"IGeofenceInterface.GeofenceRequest[]"}, ""},
                       {"addPolygonGeofences", {"IGeofenceInterface.GeofencePolygonRequest[]"}, ""},
                       {"getGeofenceStatus", {"int"}, "int"},
                       {"removeGeofences", {"int[]"}, ""},
                       {"setGeofenceCallback", {"IGeofenceCallback"}, ""},
                   });
  expectSignatures("IGeofenceCallback",
                   {
                       {"geofenceAddResultCb", {"IGeofenceCallback.GeofenceResult[]"}, ""},
                       {"geofenceRemoveResultCb", {"IGeofenceCallback.GeofenceResult[]"}, ""},
                   });
  expectSignatures(
      "ICellFenceInterface",
      {
          {"addCellFence", {"int", "CellFenceAddData[]"}, ""},
          {"cellTrajectorySwitch", {"ICellFenceInterface.CellFenceSwitchStatus"}, "boolean"},
          {"getCellfenceSize", {}, ""},
          {"injectGnssFenceResult", {"CellFenceStatus[]"}, "boolean"},
          {"operCellFence", {"int", "CellFenceDownData"}, ""},
          {"registerCellFenceCallback", {"ICellFenceCallback"}, ""},
          {"requestTrajectory", {}, "boolean"},
      });
  expectSignatures("ICellFenceCallback",
                   {
                       {"onCellFenceChanged", {"CellFenceStatus[]"}, ""},
                       {"onCellTrajectoryChanged", {"CellTrajectoryData[]"}, ""},
                       {"onCellfenceAdd", {"int", "int"}, ""},
                       {"onCellfenceOper", {"int", "int"}, ""},
                       {"onGetCellfenceSizeCb", {"ZdCellfenceSize"}, ""},
                   });
  expectSignatures("IWififenceInterface",
                   {
                       {"addWifiFence", {"int", "IWififenceInterface.WifiFenceRequest[]"}, ""},
                       {"getWififenceSize", {}, ""},
                       {"getWififenceState", {"int"}, "int"},
                       {"pauseWififence", {"int", "int[]"}, ""},
                       {"removeWififences", {"int", "int[]"}, ""},
                       {"resumeWififence", {"int", "int[]"}, ""},
                       {"setWififenceCallback", {"IWififenceCallback"}, ""},
                   });
  // onWifiFenceSimilarityRpt comes last, after the onWififence* methods.
  expectSignatures("IWififenceCallback",
                   {
                       {"onGetWififenceSizeCb", {"ZdWififenceSize"}, ""},
                       {"onWififenceAddCb", {"int", "int"}, ""},
                       {"onWififencePauseCb", {"int", "int"}, ""},
                       {"onWififenceRemoveCb", {"int", "int"}, ""},
                       {"onWififenceResumeCb", {"int", "int"}, ""},
                       {"onWififenceStatusCb", {"int", loc}, ""},
                       {"onWififenceTransitionCb", {"int", loc, "int", "long"}, ""},
                       {"onWifiFenceSimilarityRpt", {"WifiSimilarity[]"}, ""},
                   });
}

// ---------------------------------------------------------------------------------------------
// Records as this library writes them.

template <typename R>
R polygonWith(size_t points) {
  R request;
  request.points.resize(points);
  return request;
}

TEST(FencesTest, RecordsHaveTheirWireSizesAndReadBackEqual) {
  zeld::CellFenceAddData threeValues;
  threeValues.value5 = {1, 2, 3};
  zeld::CellFenceDownData twoValues;
  twoValues.value2 = {-1, 0x7fffffff};
  zeld::CellFenceStatus wideChars;
  wideChars.value2 = 0x80;
  wideChars.value3 = 0xFFFF;
  ZG::GeofenceRequest fused;
  fused.point.value1 = -33.5;
  fused.value12 = 12;
  G::GeofenceRequest plain;
  plain.value9 = 9;
  WF::WifiFenceRequest fiveBytes;
  fiveBytes.value4 = {0x80, 0x81, 0xFE, 0xFF, 0};

  struct Case {
    const char* name;
    Written<int> outcome;
    int32_t size;
  };
  auto of = [](const auto& record) {
    auto w = written(record);
    return Written<int>{w.sizeWord, w.bytes, w.readsBackEqual};
  };
  const Case cases[] = {
      {"fused Point", of(ZG::Point{}), 20},
      {"fused GeofenceRequest", of(fused), 76},
      {"fused polygon, no point", of(polygonWith<ZG::GeofencePolygonRequest>(0)), 48},
      {"fused polygon, three points", of(polygonWith<ZG::GeofencePolygonRequest>(3)), 120},
      {"fused GeofenceResult", of(ZGC::GeofenceResult{}), 12},
      {"plain Point", of(G::Point{}), 20},
      {"plain GeofenceRequest", of(plain), 64},
      {"plain polygon, three points", of(polygonWith<G::GeofencePolygonRequest>(3)), 108},
      {"plain GeofenceResult", of(GC::GeofenceResult{}), 12},
      {"ZdGeofenceSize", of(zeld::ZdGeofenceSize{}), 20},
      {"GpsConfig", of(zeld::GpsConfig{}), 16},
      {"CellFenceAddData, empty", of(zeld::CellFenceAddData{}), 24},
      {"CellFenceAddData, three values", of(threeValues), 36},
      {"CellFenceDownData, two values", of(twoValues), 20},
      {"CellFenceStatus", of(wideChars), 16},
      {"CellTrajectoryData", of(zeld::CellTrajectoryData{}), 32},
      {"ZdCellfenceSize", of(zeld::ZdCellfenceSize{}), 16},
      {"WifiFenceRequest, empty", of(WF::WifiFenceRequest{}), 20},
      {"WifiFenceRequest, five bytes", of(fiveBytes), 28},
      {"ZdWififenceSize", of(zeld::ZdWififenceSize{}), 16},
      {"WifiSimilarity", of(zeld::WifiSimilarity{}), 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.outcome.sizeWord, c.size);
    EXPECT_EQ(c.outcome.bytes, static_cast<size_t>(c.size));
    EXPECT_TRUE(c.outcome.readsBackEqual);
  }
}

TEST(FencesTest, TheTwoFamiliesHaveTheirOwnDescriptors) {
  EXPECT_STREQ(ZG::Point::descriptor, "vendor.tavlo.hardware.zeld.IZeldGeofenceInterface.Point");
  EXPECT_STREQ(G::Point::descriptor, "vendor.tavlo.hardware.zeld.IGeofenceInterface.Point");
  EXPECT_STREQ(ZG::GeofenceRequest::descriptor,
               "vendor.tavlo.hardware.zeld.IZeldGeofenceInterface.GeofenceRequest");
  EXPECT_STREQ(G::GeofencePolygonRequest::descriptor,
               "vendor.tavlo.hardware.zeld.IGeofenceInterface.GeofencePolygonRequest");
  EXPECT_STREQ(ZGC::GeofenceResult::descriptor,
               "vendor.tavlo.hardware.zeld.IZeldGeofenceCallback.GeofenceResult");
  EXPECT_STREQ(GC::GeofenceResult::descriptor,
               "vendor.tavlo.hardware.zeld.IGeofenceCallback.GeofenceResult");
  EXPECT_STREQ(WF::WifiFenceRequest::descriptor,
               "vendor.tavlo.hardware.zeld.IWififenceInterface.WifiFenceRequest");
  EXPECT_STREQ(zeld::CellTrajectoryData::descriptor,
               "vendor.tavlo.hardware.zeld.CellTrajectoryData");
}

// The envelope of a GeofenceRequest up to and including value3: size, value1, marker, Point.
Bytes geofenceRequestHead(int32_t size, int32_t value1) {
  // Point{1.5, -2.0}, then value3 = 0.25.
  return concat({words({size, value1, 1, 20, 0, 0x3ff80000, 0, static_cast<int32_t>(0xc0000000)}),
                 words({0, 0x3fd00000})});
}

TEST(FencesTest, ShortAndLongGeofenceEnvelopesReadByTheStub) {
  auto fused = ndk::SharedRefBase::make<RecordingZeldGeofenceInterface>();
  auto plain = ndk::SharedRefBase::make<RecordingGeofenceInterface>();
  const std::string point = "point: Point{value1: 1.5, value2: -2}, value3: 0.25";

  // Fused: one envelope ending after value3, then one carrying two words beyond its 76 bytes.
  const Bytes shortThenLong =
      concat({words({2, 1}), geofenceRequestHead(40, 7), words({1}), geofenceRequestHead(84, 8),
              words({4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1})});
  ASSERT_EQ(deliver(fused->asBinder(), ZG::TRANSACTION_addGeofences, shortThenLong), STATUS_OK);
  EXPECT_EQ(fused->last(),
            "addGeofences([GeofenceRequest{value1: 7, " + point +
                ", value4: 0, value5: 0, value6: 0, value7: 0, value8: 0, value9: 0, value10: 0, "
                "value11: 0, value12: 0}, GeofenceRequest{value1: 8, " +
                point +
                ", value4: 4, value5: 5, value6: 6, value7: 7, value8: 8, value9: 9, value10: 10, "
                "value11: 11, value12: 12}])");

  // Plain: a fused-sized envelope of 76 bytes reads nine fields and skips the three extra ones.
  const Bytes fusedSized =
      concat({words({2, 1}), geofenceRequestHead(76, 1), words({4, 5, 6, 7, 8, 9, 10, 11, 12}),
              words({1}), geofenceRequestHead(64, 2), words({4, 5, 6, 7, 8, 9})});
  ASSERT_EQ(deliver(plain->asBinder(), G::TRANSACTION_addGeofences, fusedSized), STATUS_OK);
  const std::string nine = ", value4: 4, value5: 5, value6: 6, value7: 7, value8: 8, value9: 9}";
  EXPECT_EQ(plain->last(), "addGeofences([GeofenceRequest{value1: 1, " + point + nine +
                               ", GeofenceRequest{value1: 2, " + point + nine + "])");
}

// A char field keeps the low 16 bits of its slot, unsigned; an int field keeps the whole word.
TEST(FencesTest, CharFieldsKeepTheLowSixteenBitsOfTheirSlot) {
  struct Case {
    const char* name;
    ReadOutcome outcome;
    std::string text;
  };
  const Case cases[] = {
      {"CellFenceStatus", readInto<zeld::CellFenceStatus>(words({16, 0x1FFFF, 0x1FFFF, 0x10080})),
       "CellFenceStatus{value1: 131071, value2: 65535, value3: 128}"},
      {"CellTrajectoryData",
       readInto<zeld::CellTrajectoryData>(
           words({32, 0x10000, -1, 3, 0x1FFFF, static_cast<int32_t>(0xFFFF0041), 0, 0x12345})),
       "CellTrajectoryData{value1: 65536, value2: -1, value3: 3, value4: 65535, value5: 65, "
       "value6: 0, value7: 9029}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.outcome.status, STATUS_OK);
    EXPECT_EQ(c.outcome.text, c.text);
  }
}

// A request whose record, nested record or element marker is 0 fails before the implementation.
TEST(FencesTest, ZeroMarkersFailTheWholeRequest) {
  auto fused = ndk::SharedRefBase::make<RecordingZeldGeofenceInterface>();
  auto fusedCallback = ndk::SharedRefBase::make<RecordingZeldGeofenceCallback>();
  auto plain = ndk::SharedRefBase::make<RecordingGeofenceInterface>();
  auto cell = ndk::SharedRefBase::make<RecordingCellFenceInterface>();
  auto cellCallback = ndk::SharedRefBase::make<RecordingCellFenceCallback>();
  auto wifiCallback = ndk::SharedRefBase::make<RecordingWififenceCallback>();
  struct Case {
    const char* name;
    CallLog* log;
    ndk::SpAIBinder binder;
    uint32_t code;
    Bytes arguments;
  };
  const Case cases[] = {
      {"fused addGeofences, point", fused.get(), fused->asBinder(), ZG::TRANSACTION_addGeofences,
       words({1, 1, 76, 5, 0})},
      {"fused addGeofences, element", fused.get(), fused->asBinder(), ZG::TRANSACTION_addGeofences,
       words({1, 0})},
      {"fused addPolygonGeofences, point", fused.get(), fused->asBinder(),
       ZG::TRANSACTION_addPolygonGeofences, words({1, 1, 72, 0, 1, 0})},
      {"plain addGeofences, point", plain.get(), plain->asBinder(), G::TRANSACTION_addGeofences,
       words({1, 1, 64, 5, 0})},
      {"gnssGeofenceStatusCb, location", fusedCallback.get(), fusedCallback->asBinder(),
       ZGC::TRANSACTION_gnssGeofenceStatusCb, words({3, 0})},
      {"onGetGeofenceSizeCb", fusedCallback.get(), fusedCallback->asBinder(),
       ZGC::TRANSACTION_onGetGeofenceSizeCb, words({0})},
      {"onGpsIntervalChangeCb", fusedCallback.get(), fusedCallback->asBinder(),
       ZGC::TRANSACTION_onGpsIntervalChangeCb, words({0})},
      {"operCellFence", cell.get(), cell->asBinder(), CF::TRANSACTION_operCellFence, words({4, 0})},
      {"injectGnssFenceResult, element", cell.get(), cell->asBinder(),
       CF::TRANSACTION_injectGnssFenceResult, words({2, 1, 16, 0, 0, 0, 0})},
      {"onGetCellfenceSizeCb", cellCallback.get(), cellCallback->asBinder(),
       CFC::TRANSACTION_onGetCellfenceSizeCb, words({0})},
      {"onWifiFenceSimilarityRpt, element", wifiCallback.get(), wifiCallback->asBinder(),
       WFC::TRANSACTION_onWifiFenceSimilarityRpt, words({2, 1, 16, 1, 0, 0, 0})},
      {"onWififenceTransitionCb, location", wifiCallback.get(), wifiCallback->asBinder(),
       WFC::TRANSACTION_onWififenceTransitionCb, words({1, 0, 2, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(deliver(c.binder, c.code, c.arguments), STATUS_UNEXPECTED_NULL);
    EXPECT_TRUE(c.log->calls().empty());
  }
}

TEST(FencesTest, NullArraysAndShortEnvelopesAreRefused) {
  auto fused = ndk::SharedRefBase::make<RecordingZeldGeofenceInterface>();
  auto wifi = ndk::SharedRefBase::make<RecordingWififenceInterface>();
  auto cell = ndk::SharedRefBase::make<RecordingCellFenceInterface>();
  EXPECT_EQ(deliver(fused->asBinder(), ZG::TRANSACTION_removeGeofences, words({-1})),
            STATUS_UNEXPECTED_NULL);
  EXPECT_NE(deliver(wifi->asBinder(), WF::TRANSACTION_pauseWififence, words({1, -1})), STATUS_OK);
  // A WifiFenceRequest whose byte array is null.
  EXPECT_NE(
      deliver(wifi->asBinder(), WF::TRANSACTION_addWifiFence, words({1, 1, 1, 20, 0, 0, 0, -1})),
      STATUS_OK);
  EXPECT_EQ(deliver(cell->asBinder(), CF::TRANSACTION_operCellFence, words({4, 1, 3})),
            STATUS_BAD_VALUE);
  EXPECT_TRUE(fused->calls().empty());
  EXPECT_TRUE(wifi->calls().empty());
  EXPECT_TRUE(cell->calls().empty());
}

// ---------------------------------------------------------------------------------------------
// Arguments on the wire and results.

TEST(FencesTest, ArgumentsTravelAsWritten) {
  auto fused = ndk::SharedRefBase::make<RecordingZeldGeofenceInterface>();
  auto plain = ndk::SharedRefBase::make<RecordingGeofenceInterface>();
  auto cell = ndk::SharedRefBase::make<RecordingCellFenceInterface>();
  auto wifi = ndk::SharedRefBase::make<RecordingWififenceInterface>();
  auto wifiCallback = ndk::SharedRefBase::make<RecordingWififenceCallback>();
  auto fusedProxy = ndk::SharedRefBase::make<zeld::BpZeldGeofenceInterface>(fused->asBinder());
  auto plainProxy = ndk::SharedRefBase::make<zeld::BpGeofenceInterface>(plain->asBinder());
  auto cellProxy = ndk::SharedRefBase::make<zeld::BpCellFenceInterface>(cell->asBinder());
  auto wifiProxy = ndk::SharedRefBase::make<zeld::BpWififenceInterface>(wifi->asBinder());
  auto wifiCallbackProxy =
      ndk::SharedRefBase::make<zeld::BpWififenceCallback>(wifiCallback->asBinder());

  struct Case {
    const char* name;
    ndk::SpAIBinder binder;
    std::function<S()> send;
    Bytes arguments;
    CallLog* log;
    std::string call;
  };
  WF::WifiFenceRequest highBytes;
  highBytes.value1 = 1;
  highBytes.value4 = {0x80, 0xAB, 0xFF};
  zeld::CellFenceStatus wideChars;
  wideChars.value2 = 0x80;
  wideChars.value3 = 0xFFFF;
  const int64_t beyondInt32 = (int64_t{1} << 40) + 5;
  const Case cases[] = {
      {"empty add", fused->asBinder(), [&] { return fusedProxy->addGeofences({}); }, words({0}),
       fused.get(), "addGeofences([])"},
      {"plain empty remove", plain->asBinder(), [&] { return plainProxy->removeGeofences({}); },
       words({0}), plain.get(), "removeGeofences([])"},
      {"empty wifi remove", wifi->asBinder(), [&] { return wifiProxy->removeWififences(3, {}); },
       words({3, 0}), wifi.get(), "removeWififences(3, [])"},
      {"no arguments", fused->asBinder(), [&] { return fusedProxy->getCurrentLocation(); }, Bytes{},
       fused.get(), "getCurrentLocation()"},
      {"resume", fused->asBinder(), [&] { return fusedProxy->resumeGeofence(-1, 2); },
       words({-1, 2}), fused.get(), "resumeGeofence(-1, 2)"},
      {"bytes above 0x7f", wifi->asBinder(),
       [&] { return wifiProxy->addWifiFence(9, {highBytes}); },
       concat({words({9, 1, 1, 24, 1, 0, 0, 3}), Bytes{0x80, 0xAB, 0xFF, 0}}), wifi.get(),
       "addWifiFence(9, [WifiFenceRequest{value1: 1, value2: 0, value3: 0, value4: [128, 171, "
       "255]}])"},
      {"chars above 0x7f", cell->asBinder(),
       [&] {
         bool r;
         return cellProxy->injectGnssFenceResult({wideChars}, &r);
       },
       words({1, 1, 16, 0, 0x80, 0xFFFF}), cell.get(),
       "injectGnssFenceResult([CellFenceStatus{value1: 0, value2: 128, value3: 65535}])"},
      {"any switch value", cell->asBinder(),
       [&] {
         bool r;
         return cellProxy->cellTrajectorySwitch(static_cast<CF::CellFenceSwitchStatus>(-7), &r);
       },
       words({-7}), cell.get(), "cellTrajectorySwitch(-7)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes sent = argumentsOf(c.binder, [&] { EXPECT_TRUE(c.send().isOk()); });
    EXPECT_EQ(sent, c.arguments);
    EXPECT_EQ(c.log->last(), c.call);
  }
  // The long comes last, after the int, as two words, and arrives whole.
  const Bytes transition = argumentsOf(wifiCallback->asBinder(), [&] {
    EXPECT_TRUE(
        wifiCallbackProxy->onWififenceTransitionCb(1, GnssLocation{}, 2, beyondInt32).isOk());
  });
  ASSERT_GE(transition.size(), 12u);
  EXPECT_EQ(Bytes(transition.end() - 12, transition.end()), words({2, 5, 0x100}));
  EXPECT_EQ(wifiCallback->last(),
            "onWififenceTransitionCb(1, " + GnssLocation{}.toString() + ", 2, 1099511627781)");
}

TEST(FencesTest, CallbackRegistrationsPassTheReferenceOrNull) {
  auto fused = ndk::SharedRefBase::make<RecordingZeldGeofenceInterface>();
  auto proxy = ndk::SharedRefBase::make<zeld::BpZeldGeofenceInterface>(fused->asBinder());
  auto callback = ndk::SharedRefBase::make<RecordingZeldGeofenceCallback>();
  EXPECT_TRUE(proxy->setGeofenceCallback(callback).isOk());
  EXPECT_EQ(fused->callback.get().get(), callback.get());  // the object itself, in one process
  EXPECT_TRUE(proxy->setGeofenceCallback(nullptr).isOk());
  EXPECT_EQ(fused->callback.get(), nullptr);
  EXPECT_EQ(fused->last(), "setGeofenceCallback(null)");
}

// Results: default when the implementation leaves them unset, the chosen value otherwise, and
// the caller's own value after an error.
TEST(FencesTest, ResultsDefaultChosenOrUntouched) {
  auto fused = ndk::SharedRefBase::make<RecordingZeldGeofenceInterface>();
  auto plain = ndk::SharedRefBase::make<RecordingGeofenceInterface>();
  auto cell = ndk::SharedRefBase::make<RecordingCellFenceInterface>();
  auto wifi = ndk::SharedRefBase::make<RecordingWififenceInterface>();
  auto fusedProxy = ndk::SharedRefBase::make<zeld::BpZeldGeofenceInterface>(fused->asBinder());
  auto plainProxy = ndk::SharedRefBase::make<zeld::BpGeofenceInterface>(plain->asBinder());
  auto cellProxy = ndk::SharedRefBase::make<zeld::BpCellFenceInterface>(cell->asBinder());
  auto wifiProxy = ndk::SharedRefBase::make<zeld::BpWififenceInterface>(wifi->asBinder());

  expectResults({
      {"fused getGeofenceStatus", fused.get(),
       [&] { fused->setResult<int32_t>("getGeofenceStatus", -5); },
       resultOf<int32_t>([&](int32_t* r) { return fusedProxy->getGeofenceStatus(1, r); }), -5},
      {"plain getGeofenceStatus", plain.get(),
       [&] { plain->setResult<int32_t>("getGeofenceStatus", 0x7fffffff); },
       resultOf<int32_t>([&](int32_t* r) { return plainProxy->getGeofenceStatus(1, r); }),
       0x7fffffff},
      {"getWififenceState", wifi.get(), [&] { wifi->setResult<int32_t>("getWififenceState", 3); },
       resultOf<int32_t>([&](int32_t* r) { return wifiProxy->getWififenceState(1, r); }), 3},
      {"cellTrajectorySwitch", cell.get(),
       [&] { cell->setResult<bool>("cellTrajectorySwitch", true); }, resultOf<bool>([&](bool* r) {
         return cellProxy->cellTrajectorySwitch(CF::CellFenceSwitchStatus{}, r);
       }),
       7},
      {"injectGnssFenceResult", cell.get(),
       [&] { cell->setResult<bool>("injectGnssFenceResult", true); },
       resultOf<bool>([&](bool* r) { return cellProxy->injectGnssFenceResult({}, r); }), 7},
      {"requestTrajectory", cell.get(), [&] { cell->setResult<bool>("requestTrajectory", true); },
       resultOf<bool>([&](bool* r) { return cellProxy->requestTrajectory(r); }), 7},
  });
}

TEST(FencesTest, ErrorRepliesCarryTheStatusHeaderAlone) {
  auto fused = ndk::SharedRefBase::make<RecordingZeldGeofenceInterface>();
  Bytes okReply, errorReply;
  ASSERT_EQ(deliver(fused->asBinder(), ZG::TRANSACTION_getGeofenceStatus, words({1}), &okReply),
            STATUS_OK);
  fused->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(4); });
  ASSERT_EQ(deliver(fused->asBinder(), ZG::TRANSACTION_getGeofenceStatus, words({1}), &errorReply),
            STATUS_OK);
  // An ok reply holds the header and the int; an error reply holds a header and nothing more.
  ndk::ScopedAParcel parcel = parcelOf(errorReply);
  ndk::ScopedAStatus status;
  ASSERT_EQ(AParcel_readStatusHeader(parcel.get(), status.getR()), STATUS_OK);
  EXPECT_EQ(status.getServiceSpecificError(), 4);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), AParcel_getDataSize(parcel.get()));
  EXPECT_EQ(wordAt(okReply, okReply.size() - 4), 0);
}

}  // namespace
