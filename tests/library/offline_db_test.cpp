// The offline database interfaces: codes out of alphabetical order, the blob, and the cell
// database request whose records nest four levels deep.
#include "all_interfaces.h"
#include "method_calls.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

using namespace zeld_test;

TEST(OfflineDbTest, ErrorCodeComesAfterTheCallbackRegistration) {
  using I = zeld::IOfflineDbInterface;
  using C = zeld::IOfflineDbCallback;
  expectMethodTable<zeld::BpOfflineDbInterface, RecordingOfflineDbInterface,
                    zeld::IOfflineDbInterfaceDefault, I>({
      {"sendOfflineDb", 1, false,
       [](I& i) {
         int32_t r;
         return i.sendOfflineDb(zeld::OfflineDb{}, &r);
       }},
      {"setOfflineDbCallback", 2, false, [](I& i) { return i.setOfflineDbCallback(nullptr); }},
      {"sendOfflineDbErrorCode", 3, false, [](I& i) { return i.sendOfflineDbErrorCode(1, 2); }},
  });
  expectMethodTable<zeld::BpOfflineDbCallback, RecordingOfflineDbCallback,
                    zeld::IOfflineDbCallbackDefault, C>({
      {"onRequestCellDb", 1, true, [](C& c) { return c.onRequestCellDb(zeld::RequestCellDb{}); }},
      {"onRequestWifiDb", 2, true, [](C& c) { return c.onRequestWifiDb(zeld::RequestWifiDb{}); }},
  });
}

TEST(OfflineDbTest, BlobAndResult) {
  auto local = ndk::SharedRefBase::make<RecordingOfflineDbInterface>();
  auto proxy = ndk::SharedRefBase::make<zeld::BpOfflineDbInterface>(local->asBinder());
  zeld::OfflineDb db;
  db.value1 = 1;
  db.value2 = 2;
  db.value3 = -3;
  EXPECT_EQ(envelope(db), words({20, 1, 2, -3, 0}));  // an empty blob is a count of 0

  // Unset, the result answers 0; an error leaves the caller's value alone.
  int32_t result = 55;
  Bytes request = requestSentBy([&] { EXPECT_TRUE(proxy->sendOfflineDb(db, &result).isOk()); });
  EXPECT_EQ(argumentsOf(local->asBinder().get(), request), words({1, 20, 1, 2, -3, 0}));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(local->last(),
            "sendOfflineDb(OfflineDb{value1: 1, value2: 2, value3: -3, value4: []})");
  db.value4 = {0x00, 0x80, 0xff};
  local->setResult("sendOfflineDb", int32_t{9});
  EXPECT_TRUE(proxy->sendOfflineDb(db, &result).isOk());
  EXPECT_EQ(result, 9);
  EXPECT_EQ(local->last(),
            "sendOfflineDb(OfflineDb{value1: 1, value2: 2, value3: -3, value4: [0, 128, 255]})");
  local->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(6); });
  result = 55;
  EXPECT_EQ(proxy->sendOfflineDb(db, &result).getServiceSpecificError(), 6);
  EXPECT_EQ(result, 55);
  EXPECT_EQ(proxy->setOfflineDbCallback(nullptr).getServiceSpecificError(), 6);
  EXPECT_EQ(local->last(), "setOfflineDbCallback(null)");
  EXPECT_EQ(local->callback.get(), nullptr);
}

TEST(OfflineDbTest, SsbInfoIsTwelveBytes) {
  zeld::SsbInfo info;
  info.value1 = 4;
  info.value2 = -5;
  EXPECT_EQ(envelope(info), words({12, 4, -5}));
}

TEST(OfflineDbTest, RecordsRoundTripWithEveryLevelFilled) {
  const zeld::RequestCellDb cellDb = sampleRequestCellDb();
  ndk::ScopedAParcel cellParcel = parcelOf(envelope(cellDb));
  zeld::RequestCellDb cellBack;
  ASSERT_EQ(cellBack.readFromParcel(cellParcel.get()), STATUS_OK);
  EXPECT_EQ(cellBack, cellDb);
  ASSERT_EQ(cellBack.cellPairs.size(), 2u);
  EXPECT_EQ(cellBack.cellPairs[0].neighborCells[0].ssbInfos[0].value2, -99);
  EXPECT_EQ(cellBack.cellPairs[0].neighborCells[1].value2, "");
  EXPECT_TRUE(cellBack.cellPairs[0].neighborCells[1].ssbInfos.empty());
  EXPECT_TRUE(cellBack.cellPairs[1].neighborCells.empty());

  const zeld::RequestWifiDb wifiDb = sampleRequestWifiDb();
  ndk::ScopedAParcel wifiParcel = parcelOf(envelope(wifiDb));
  zeld::RequestWifiDb wifiBack;
  ASSERT_EQ(wifiBack.readFromParcel(wifiParcel.get()), STATUS_OK);
  EXPECT_EQ(wifiBack, wifiDb);
}

// A cell database request with one of everything: a Wi-Fi result with no bytes, one cell pair
// whose serving cell and one neighbour have an empty name and one SSB entry each.
zeld::RequestCellDb oneOfEach() {
  zeld::RequestCellDb request;
  request.value1 = 11;
  request.value2 = 12;
  request.gnssLocation = sampleGnssLocation();
  request.wifiScanResults.resize(1);
  request.cellPairs.resize(1);
  request.cellPairs[0].currentCell.ssbInfos.resize(1);
  request.cellPairs[0].neighborCells.resize(1);
  request.cellPairs[0].neighborCells[0].ssbInfos.resize(1);
  return request;
}

// Requests of oneOfEach() through a proxy; offsets below are into its arguments, and after(n)
// is the offset n past the GnssLocation's own envelope.
class CellDbRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gnssBytes = envelope(sampleGnssLocation()).size();
    arguments = argumentsOf(callback->asBinder().get(), requestSentBy([&] {
                              EXPECT_TRUE(proxy->onRequestCellDb(oneOfEach()).isOk());
                            }));
    ASSERT_EQ(callback->calls().size(), 1u);
  }
  size_t after(size_t offset) const { return offset + gnssBytes; }

  std::shared_ptr<RecordingOfflineDbCallback> callback =
      ndk::SharedRefBase::make<RecordingOfflineDbCallback>();
  std::shared_ptr<zeld::BpOfflineDbCallback> proxy =
      ndk::SharedRefBase::make<zeld::BpOfflineDbCallback>(callback->asBinder());
  size_t gnssBytes = 0;
  Bytes arguments;
};

TEST_F(CellDbRequestTest, EachLevelIsAnEnvelopeBehindItsMarker) {
  ASSERT_EQ(arguments.size(), after(204));
  EXPECT_EQ(callback->last(), "onRequestCellDb(" + oneOfEach().toString() + ")");
  struct Word {
    const char* what;
    size_t offset;
    int32_t value;
  };
  const Word layout[] = {
      {"argument marker", 0, 1},
      {"RequestCellDb size", 4, static_cast<int32_t>(after(200))},
      {"value1", 8, 11},
      {"value2", 12, 12},
      {"GnssLocation marker", 16, 1},
      {"GnssLocation size", 20, static_cast<int32_t>(gnssBytes)},
      {"Wi-Fi result count", after(20), 1},
      {"Wi-Fi result marker", after(24), 1},
      {"WifiScanResult size", after(28), 24},
      {"empty byte array", after(48), 0},
      {"cell pair count", after(52), 1},
      {"cell pair marker", after(56), 1},
      {"CellPair size", after(60), 144},
      {"CurrentCell marker", after(64), 1},
      {"CurrentCell size", after(68), 76},
      {"CurrentCell empty string", after(84), 0},
      {"CurrentCell SSB count", after(124), 1},
      {"CurrentCell SSB marker", after(128), 1},
      {"CurrentCell SsbInfo size", after(132), 12},
      {"neighbour count", after(144), 1},
      {"neighbour marker", after(148), 1},
      {"NeighborCell size", after(152), 52},
      {"NeighborCell empty string", after(160), 0},
      {"NeighborCell SSB count", after(184), 1},
      {"NeighborCell SSB marker", after(188), 1},
      {"NeighborCell SsbInfo size", after(192), 12},
  };
  for (const Word& w : layout) {
    SCOPED_TRACE(w.what);
    EXPECT_EQ(wordAt(arguments, w.offset), w.value);
  }
}

// One bad word anywhere fails the whole request, and the implementation never sees any of it.
TEST_F(CellDbRequestTest, OneBadWordAtAnyDepthFailsTheWholeRequest) {
  struct Patch {
    const char* what;
    size_t offset;
    int32_t value;
    binder_status_t expected;
  };
  constexpr binder_status_t kNull = STATUS_UNEXPECTED_NULL;
  const Patch patches[] = {
      {"argument marker 0", 0, 0, kNull},
      {"GnssLocation marker 0", 16, 0, kNull},
      {"Wi-Fi result marker 0", after(24), 0, kNull},
      {"null Wi-Fi bytes", after(48), -1, kNull},
      {"cell pair marker 0", after(56), 0, kNull},
      {"CurrentCell marker 0", after(64), 0, kNull},
      {"CurrentCell size 3", after(68), 3, STATUS_BAD_VALUE},
      {"null CurrentCell string", after(84), -1, kNull},
      {"CurrentCell SSB marker 0", after(128), 0, kNull},
      {"null neighbour list", after(144), -1, kNull},
      {"neighbour marker 0", after(148), 0, kNull},
      {"null NeighborCell string", after(160), -1, kNull},
      {"null neighbour SSB list", after(184), -1, kNull},
      {"neighbour SSB marker 0, four levels down", after(188), 0, kNull},
  };
  for (const Patch& p : patches) {
    SCOPED_TRACE(p.what);
    Bytes patched = arguments;
    const Bytes word = words({p.value});
    std::copy(word.begin(), word.end(), patched.begin() + static_cast<long>(p.offset));
    EXPECT_EQ(transactWords(callback->asBinder().get(), 1, patched), p.expected);
    EXPECT_EQ(callback->calls().size(), 1u);
  }
  // Unpatched, the same words are delivered.
  EXPECT_EQ(transactWords(callback->asBinder().get(), 1, arguments), STATUS_OK);
  EXPECT_EQ(callback->calls().size(), 2u);
}

TEST(OfflineDbTest, EmptyListsStillCarryTheLocationAndTheServingCell) {
  auto callback = ndk::SharedRefBase::make<RecordingOfflineDbCallback>();
  auto proxy = ndk::SharedRefBase::make<zeld::BpOfflineDbCallback>(callback->asBinder());
  zeld::RequestCellDb empty;
  const Bytes args =
      argumentsOf(callback->asBinder().get(),
                  requestSentBy([&] { EXPECT_TRUE(proxy->onRequestCellDb(empty).isOk()); }));
  const size_t g = envelope(GnssLocation{}).size();
  EXPECT_EQ(args.size(), 20 + g + 8);
  EXPECT_EQ(wordAt(args, 16), 1);  // the location's marker
  EXPECT_EQ(callback->last(), "onRequestCellDb(" + empty.toString() + ")");

  zeld::CellPair lonely;  // no neighbours, still its serving cell behind a marker
  const Bytes pair = envelope(lonely);
  EXPECT_EQ(wordAt(pair, 4), 1);
  EXPECT_EQ(static_cast<size_t>(wordAt(pair, 8)), pair.size() - 4 - 4 - 4);
}

}  // namespace
