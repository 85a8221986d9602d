// The catalog tools read: built from the same tables as the proxies and stubs.
#include "recording_impls.h"
#include "support.h"

#include <zeld/catalog.h>

#include <gtest/gtest.h>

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

TEST(CatalogTest, DecodesWhatTheProxySends) {
  auto lbs = ndk::SharedRefBase::make<RecordingLbs>();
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

}  // namespace
