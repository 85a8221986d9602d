// The catalog tools read: built from the same tables as the proxies and stubs.
#include "bindings/types.h"
#include "generated/recorders.h"
#include "support.h"

#include <zeld/catalog.h>

#include <aidl/android/hardware/gnss/GnssLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/CorvaneStatus.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace zeld_test;
namespace catalog = zeld::catalog;

TEST(CatalogTest, ListsEveryInterfaceOnce) {
  const auto& all = catalog::interfaces();
  ASSERT_EQ(all.size(), 33u);
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].name, all[i].name);
  const catalog::Interface* lbs = catalog::findInterface("IZeldLbs");
  ASSERT_NE(lbs, nullptr);
  EXPECT_EQ(catalog::findInterface("vendor.tavlo.hardware.zeld.IZeldLbs"), lbs);
  EXPECT_EQ(catalog::findInterface("IMissing"), nullptr);
}

TEST(CatalogTest, MethodsCarryCodeKindAndTypes) {
  const catalog::Interface& lbs = *catalog::findInterface("IZeldLbs");
  ASSERT_EQ(lbs.methods.size(), 36u);
  struct Case {
    const char* name;
    uint32_t code;
    bool oneway;
    std::vector<std::string> arguments;
    std::string result;
  };
  const Case cases[] = {
      {"cleanUpCorvane", 1, true, {"CorvaneStatus"}, ""},
      {"getCellBatchingInterface", 2, false, {}, "ICellBatchingInterface"},
      {"injectLocation", 18, true, {"int", "GnssLocation"}, ""},
      {"registerLbsServiceCallback", 19, false, {"IZeldLbsCallback"}, ""},
      {"sendVetraExtraInfo", 25, false, {"int", "int[]"}, ""},
      {"sendKtNLPLocation", 26, true, {"GnssLocation[]"}, ""},
      {"sendMapMatchingResult",
       29,
       false,
       {"long", "double", "double", "double", "int"},
       "boolean"},
      {"sendWlanApLocationInfo", 35, false, {"WlanApLocationInfo[]"}, ""},
      {"getSupportAblity", 36, false, {}, "int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const catalog::Method* m = lbs.method(c.name);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(lbs.method(c.code), m);
    EXPECT_EQ(m->code, c.code);
    EXPECT_EQ(m->oneway, c.oneway);
    EXPECT_EQ(m->argumentTypes, c.arguments);
    EXPECT_EQ(m->resultType, c.result);
  }
  const catalog::Method* wlan =
      catalog::findInterface("IZeldLbsCallback")->method("wlanScanCommandCallback");
  ASSERT_NE(wlan, nullptr);
  EXPECT_EQ(wlan->argumentTypes, (std::vector<std::string>{"int", "WlanScanInfo"}));
}

// An enumeration's name comes from its C++ name, so a source that only uses the enumeration,
// like this one, names it as the interface's own source and the catalog do.
TEST(CatalogTest, NamesEnumerationsAlikeInEverySource) {
  using CellFence = zeld::ICellFenceInterface;
  EXPECT_EQ(zeld::bindings::enumName<zeld::CorvaneStatus>(), "CorvaneStatus");
  EXPECT_EQ(zeld::bindings::enumName<CellFence::CellFenceSwitchStatus>(),
            "ICellFenceInterface.CellFenceSwitchStatus");
  EXPECT_EQ(zeld::bindings::typeOf<zeld::CorvaneStatus>().name, "CorvaneStatus");
  const catalog::Method* cleanUp = catalog::findInterface("IZeldLbs")->method("cleanUpCorvane");
  ASSERT_NE(cleanUp, nullptr);
  EXPECT_EQ(cleanUp->arguments.at(0), &zeld::bindings::typeOf<zeld::CorvaneStatus>());
}

TEST(CatalogTest, DecodesWhatTheProxySends) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  auto proxy = ndk::SharedRefBase::make<zeld::BpZeldLbs>(lbs->asBinder());
  Wiretap tap;
  ASSERT_TRUE(proxy->sendVetraExtraInfo(4, {1, 2}).isOk());
  ndk::ScopedAParcel request = parcelOf(tap.sent()[0].request);
  // Skip the interface token the way a receiver does: by the length of a request without arguments.
  int32_t ignored;
  tap.clear();
  ASSERT_TRUE(proxy->getSupportAblity(&ignored).isOk());
  AParcel_setDataPosition(request.get(), static_cast<int32_t>(tap.sent()[0].request.size()));

  const catalog::Method* m = catalog::findInterface("IZeldLbs")->method(25u);
  std::vector<std::string> values;
  ASSERT_EQ(m->decodeArguments(request.get(), &values), STATUS_OK);
  EXPECT_EQ(values, (std::vector<std::string>{"4", "[1, 2]"}));

  ndk::ScopedAParcel reply = parcelOf(words({0, 12}));
  std::string status, result;
  ASSERT_EQ(
      catalog::findInterface("IZeldLbs")->method(36u)->decodeReply(reply.get(), &status, &result),
      STATUS_OK);
  EXPECT_EQ(status, "ok");
  EXPECT_EQ(result, "12");
}

// ---------------------------------------------------------------------------------------------
// Types and values.

const catalog::Type* recordNamed(const std::string& name) {
  for (const catalog::Type* t : catalog::records()) {
    if (t->name == name) return t;
  }
  return nullptr;
}

std::vector<std::string> fieldsOf(const catalog::Type& type) {
  std::vector<std::string> out;
  for (const catalog::Field& f : type.fields) out.push_back(f.name + ":" + f.type->name);
  return out;
}

TEST(CatalogTest, DescribesEveryRecordTheMethodsCarryWithItsFieldsInOrder) {
  const auto& all = catalog::records();
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->name, all[i]->name);
  for (const catalog::Type* record : all) {
    SCOPED_TRACE(record->name);
    EXPECT_EQ(record->kind, catalog::Kind::kRecord);
    EXPECT_FALSE(record->fields.empty());
    for (const catalog::Field& f : record->fields) ASSERT_NE(f.type, nullptr);
  }
  const catalog::Type* scan = recordNamed("WlanScanInfo");
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(scan->descriptor, "vendor.tavlo.hardware.zeld.WlanScanInfo");
  EXPECT_EQ(fieldsOf(*scan),
            (std::vector<std::string>{"value1:int", "value2:int",
                                      "wlanApRequestLocInfo:WlanApRequestLocInfo"}));
  // Reached only through WlanScanInfo's field.
  EXPECT_NE(recordNamed("LppeBitString"), nullptr);

  const catalog::Type* gnss = recordNamed("GnssLocation");
  ASSERT_NE(gnss, nullptr);
  EXPECT_TRUE(gnss->opaque);
  ASSERT_EQ(gnss->fields.size(), 12u);
  EXPECT_EQ(gnss->fields[1].name, "latitudeDegrees");
  EXPECT_EQ(
      fieldsOf(*gnss->fields[11].type),
      (std::vector<std::string>{"flags:int", "timestampNs:long", "timeUncertaintyNs:double"}));

  const catalog::Method* extra = catalog::findInterface("IZeldLbs")->method("sendVetraExtraInfo");
  EXPECT_EQ(extra->arguments[1]->kind, catalog::Kind::kArray);
  EXPECT_EQ(extra->arguments[1]->element->kind, catalog::Kind::kInt);
  EXPECT_EQ(extra->flags, 0x10000000u);
  EXPECT_EQ(catalog::findInterface("IZeldLbs")->method("sendMccCode")->flags, 0x10000001u);
}

catalog::Value integer(int64_t v) {
  catalog::Value out;
  out.integer = v;
  return out;
}
catalog::Value real(double v) {
  catalog::Value out;
  out.real = v;
  return out;
}

// A call made through the catalog sends the bytes the typed proxy sends, and the stub reads back
// the values the catalog wrote.
TEST(CatalogTest, CallsThroughValuesAsTheProxyDoes) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  auto proxy = ndk::SharedRefBase::make<zeld::BpZeldLbs>(lbs->asBinder());
  const catalog::Interface& root = *catalog::findInterface("IZeldLbs");

  struct Case {
    const char* method;
    std::function<void()> typedCall;
    std::function<std::vector<catalog::Value>()> values;
  };
  const Case cases[] = {
      {"sendVetraExtraInfo",
       [&] {
         (void)proxy->sendVetraExtraInfo(4, {1, -2});
       },
       [] {
         catalog::Value array;
         array.items = {integer(1), integer(-2)};
         return std::vector<catalog::Value>{integer(4), array};
       }},
      {"injectLocation",
       [&] {
         aidl::android::hardware::gnss::GnssLocation location;
         location.latitudeDegrees = 48.5;
         location.elapsedRealtime.timestampNs = 7;
         (void)proxy->injectLocation(3, location);
       },
       [] {
         catalog::Value location = catalog::defaultValue(*recordNamed("GnssLocation"));
         location.items[1] = real(48.5);
         location.items[11].items[1] = integer(7);
         return std::vector<catalog::Value>{integer(3), location};
       }},
      {"sendWlanApLocationInfo",
       [&] {
         zeld::WlanApLocationInfo info;
         info.value2 = u'x';
         info.value6 = -5;
         (void)proxy->sendWlanApLocationInfo({info, {}});
       },
       [] {
         const catalog::Type& info = *recordNamed("WlanApLocationInfo");
         catalog::Value first = catalog::defaultValue(info);
         first.items[1] = integer('x');
         first.items[5] = integer(-5);
         catalog::Value array;
         array.items = {first, catalog::defaultValue(info)};
         return std::vector<catalog::Value>{array};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const catalog::Method& m = *root.method(c.method);
    Wiretap tap;
    c.typedCall();
    catalog::Value ignored;
    ASSERT_TRUE(m.call(lbs->asBinder().get(), c.values(), &ignored).isOk());
    ASSERT_EQ(tap.sent().size(), 2u);
    EXPECT_EQ(tap.sent()[1].request, tap.sent()[0].request);
    EXPECT_EQ(tap.sent()[1].flags, tap.sent()[0].flags);
  }
}

TEST(CatalogTest, ReadsArgumentsAndResultsIntoValues) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  lbs->setResult("sendMapMatchingResult", true);
  const catalog::Method& m = *catalog::findInterface("IZeldLbs")->method("sendMapMatchingResult");
  catalog::Value result;
  ndk::ScopedAStatus status =
      m.call(lbs->asBinder().get(), {integer(1), real(2.5), real(3), real(4), integer(5)}, &result);
  ASSERT_TRUE(status.isOk()) << status.getDescription();
  EXPECT_TRUE(result.boolean);

  ndk::ScopedAParcel request = parcelOf(words({4, 2, 1, -2}));
  std::vector<catalog::Value> values;
  ASSERT_EQ(catalog::findInterface("IZeldLbs")
                ->method("sendVetraExtraInfo")
                ->readArguments(request.get(), &values),
            STATUS_OK);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].integer, 4);
  ASSERT_EQ(values[1].items.size(), 2u);
  EXPECT_EQ(values[1].items[1].integer, -2);
}

TEST(CatalogTest, RefusesValuesThatDoNotFitTheirType) {
  const catalog::Interface& root = *catalog::findInterface("IZeldLbs");
  const catalog::Type& info = *recordNamed("WlanApLocationInfo");
  catalog::Value shortRecord = catalog::defaultValue(info);
  shortRecord.items.pop_back();
  catalog::Value badChar = catalog::defaultValue(info);
  badChar.items[1] = integer(0x10000);
  struct Case {
    const char* what;
    const catalog::Method* method;
    std::vector<catalog::Value> values;
  };
  catalog::Value records;
  records.items = {shortRecord};
  catalog::Value chars;
  chars.items = {badChar};
  const Case cases[] = {
      {"int out of range", root.method("sendMccCode"), {integer(int64_t{1} << 31)}},
      {"too few arguments", root.method("sendVetraExtraInfo"), {integer(1)}},
      {"record missing a field", root.method("sendWlanApLocationInfo"), {records}},
      {"char out of range", root.method("sendWlanApLocationInfo"), {chars}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ndk::ScopedAParcel parcel(AParcel_create());
    EXPECT_EQ(c.method->writeArguments(parcel.get(), c.values), STATUS_BAD_VALUE);
  }
}

}  // namespace
