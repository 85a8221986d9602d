// The fence and batching families between two processes: the client obtains each interface from
// the root, registers its callback, makes its calls, and receives the daemon's sample callbacks.
// The daemon's objects echo every call they receive through the root callback.
#include "all_interfaces.h"
#include "bindings/text.h"
#include "daemon_environment.h"
#include "fence_samples.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace zeld_test;
using ::aidl::android::hardware::gnss::GnssLocation;
using S = ndk::ScopedAStatus;

class FamiliesEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = zeld::IZeldLbs::fromBinder(Daemon::rootBinder);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->registerLbsServiceCallback(echoes).isOk());
  }
  void TearDown() override {
    if (root) (void)root->registerLbsServiceCallback(nullptr);
  }

  struct Push {
    std::function<S()> send;
    std::string call;  // as the daemon's object records it
  };
  // Each push succeeds and reaches the daemon's object as `call`.
  void expectReceived(const std::vector<Push>& pushes) {
    for (const Push& push : pushes) {
      SCOPED_TRACE(push.call);
      EXPECT_TRUE(push.send().isOk());
      EXPECT_TRUE(
          echoes->waitFor("setChrDataCallback(-1, 0, " + zeld::bindings::quoted(push.call) + ")"));
    }
  }
  // The daemon's sample callbacks arrive at `received` in order, as a local call makes them.
  template <typename Recorder>
  static void expectSamples(const Recorder& received) {
    auto expected = ndk::SharedRefBase::make<Recorder>();
    callEveryMethod(*expected);
    const std::vector<std::string> calls = expected->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(received.waitFor(calls.back())) << calls.back();
    EXPECT_EQ(received.calls(), calls);
  }

  std::shared_ptr<zeld::IZeldLbs> root;
  std::shared_ptr<RecordingZeldLbsCallback> echoes =
      ndk::SharedRefBase::make<RecordingZeldLbsCallback>();
};

TEST_F(FamiliesEndToEndTest, FusedGeofences) {
  std::shared_ptr<zeld::IZeldGeofenceInterface> fences;
  ASSERT_TRUE(root->getZeldGeofenceInterface(&fences).isOk());
  ASSERT_NE(fences, nullptr);
  ASSERT_TRUE(fences->isRemote());
  auto callback = ndk::SharedRefBase::make<RecordingZeldGeofenceCallback>();

  zeld::IZeldGeofenceInterface::GeofenceRequest request;
  request.value1 = 1;
  request.point.value1 = 48.8566;
  request.point.value2 = 2.3522;
  request.value3 = 150.0;
  request.value12 = -12;
  zeld::IZeldGeofenceInterface::GeofencePolygonRequest polygon;
  polygon.points.resize(3);
  polygon.points[2].value2 = -0.5;
  polygon.value11 = 11;
  expectReceived({
      {[&] { return fences->setGeofenceCallback(callback); },
       "setGeofenceCallback(IZeldGeofenceCallback)"},
      {[&] { return fences->addGeofences({request}); },
       "addGeofences([" + request.toString() + "])"},
      {[&] { return fences->addPolygonGeofences({polygon}); },
       "addPolygonGeofences([" + polygon.toString() + "])"},
      {[&] { return fences->getCurrentLocation(); }, "getCurrentLocation()"},
      {[&] { return fences->getGeofenceSize(); }, "getGeofenceSize()"},
      {[&] { return fences->pauseGeofence(1); }, "pauseGeofence(1)"},
      {[&] {
         return fences->removeGeofences({1, 2});
       },
       "removeGeofences([1, 2])"},
      {[&] { return fences->resumeGeofence(1, 30); }, "resumeGeofence(1, 30)"},
  });
  int32_t status = -1;
  EXPECT_TRUE(fences->getGeofenceStatus(1, &status).isOk());
  EXPECT_EQ(status, 0);  // the daemon leaves it unset
  expectSamples(*callback);
}

TEST_F(FamiliesEndToEndTest, PlainGeofences) {
  std::shared_ptr<zeld::IGeofenceInterface> fences;
  ASSERT_TRUE(root->getGeofenceInterface(&fences).isOk());
  ASSERT_NE(fences, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingGeofenceCallback>();
  zeld::IGeofenceInterface::GeofenceRequest request;
  request.point.value1 = -1.25;
  request.value9 = 9;
  zeld::IGeofenceInterface::GeofencePolygonRequest polygon;
  polygon.points.resize(1);
  polygon.value8 = 8;
  expectReceived({
      {[&] { return fences->setGeofenceCallback(callback); },
       "setGeofenceCallback(IGeofenceCallback)"},
      {[&] {
         return fences->addGeofences({request, {}});
       },
       "addGeofences([" + request.toString() + ", " +
           zeld::IGeofenceInterface::GeofenceRequest{}.toString() + "])"},
      {[&] { return fences->addPolygonGeofences({polygon}); },
       "addPolygonGeofences([" + polygon.toString() + "])"},
      {[&] { return fences->removeGeofences({}); }, "removeGeofences([])"},
  });
  int32_t status = -1;
  EXPECT_TRUE(fences->getGeofenceStatus(2, &status).isOk());
  EXPECT_EQ(status, 0);
  expectSamples(*callback);
}

TEST_F(FamiliesEndToEndTest, CellFences) {
  std::shared_ptr<zeld::ICellFenceInterface> fences;
  ASSERT_TRUE(root->getCellFenceInterface(&fences).isOk());
  ASSERT_NE(fences, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingCellFenceCallback>();
  zeld::CellFenceAddData add;
  add.value1 = 460;
  add.value5 = {1, 2, 3};
  zeld::CellFenceDownData down;
  down.value2 = {-7};
  zeld::CellFenceStatus status;
  status.value3 = 0xFFFF;
  bool answer = true;
  expectReceived({
      {[&] { return fences->registerCellFenceCallback(callback); },
       "registerCellFenceCallback(ICellFenceCallback)"},
      {[&] { return fences->addCellFence(3, {add}); }, "addCellFence(3, [" + add.toString() + "])"},
      {[&] {
         return fences->cellTrajectorySwitch(
             static_cast<zeld::ICellFenceInterface::CellFenceSwitchStatus>(77), &answer);
       },
       "cellTrajectorySwitch(77)"},
      {[&] { return fences->getCellfenceSize(); }, "getCellfenceSize()"},
      {[&] { return fences->injectGnssFenceResult({status}, &answer); },
       "injectGnssFenceResult([" + status.toString() + "])"},
      {[&] { return fences->operCellFence(4, down); }, "operCellFence(4, " + down.toString() + ")"},
      {[&] { return fences->requestTrajectory(&answer); }, "requestTrajectory()"},
  });
  EXPECT_FALSE(answer);  // every boolean left unset by the daemon
  expectSamples(*callback);
}

TEST_F(FamiliesEndToEndTest, WifiFences) {
  std::shared_ptr<zeld::IWififenceInterface> fences;
  ASSERT_TRUE(root->getWififenceInterface(&fences).isOk());
  ASSERT_NE(fences, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingWififenceCallback>();
  zeld::IWififenceInterface::WifiFenceRequest request;
  request.value2 = 2;
  request.value4 = {0xde, 0xad, 0xbe, 0xef, 0x80};
  expectReceived({
      {[&] { return fences->setWififenceCallback(callback); },
       "setWififenceCallback(IWififenceCallback)"},
      {[&] { return fences->addWifiFence(1, {request}); },
       "addWifiFence(1, [" + request.toString() + "])"},
      {[&] { return fences->getWififenceSize(); }, "getWififenceSize()"},
      {[&] { return fences->pauseWififence(2, {5}); }, "pauseWififence(2, [5])"},
      {[&] { return fences->removeWififences(3, {}); }, "removeWififences(3, [])"},
      {[&] {
         return fences->resumeWififence(4, {5, 6});
       },
       "resumeWififence(4, [5, 6])"},
  });
  int32_t state = -1;
  EXPECT_TRUE(fences->getWififenceState(1, &state).isOk());
  EXPECT_EQ(state, 0);
  expectSamples(*callback);
}

TEST_F(FamiliesEndToEndTest, GnssBatching) {
  std::shared_ptr<zeld::IGnssBatchingInterface> batching;
  ASSERT_TRUE(root->getGnssBatchingInterface(&batching).isOk());
  ASSERT_NE(batching, nullptr);
  zeld::IGnssBatchingInterface::FlpBatchOpts options;
  options.value1 = 2.5;
  options.value2 = -128;
  options.value4 = int64_t{1} << 41;
  options.value5 = 0.25f;
  GnssLocation fix;
  fix.gnssLocationFlags = GnssLocation::HAS_LAT_LONG;
  fix.latitudeDegrees = 35.7;
  fix.elapsedRealtime.timestampNs = int64_t{1} << 45;
  bool answer = true;
  expectReceived({
      {[&] { return batching->getBatchedLocation(10); }, "getBatchedLocation(10)"},
      {[&] { return batching->injectLocation(fix, &answer); },
       "injectLocation(" + fix.toString() + ")"},
      {[&] { return batching->sendGnssStatus(2); }, "sendGnssStatus(2)"},
      {[&] { return batching->startBatching(1, options, &answer); },
       "startBatching(1, " + options.toString() + ")"},
      {[&] { return batching->stopBatching(1, &answer); }, "stopBatching(1)"},
      {[&] { return batching->updateBatchingOptions(1, {}, &answer); },
       "updateBatchingOptions(1, " + zeld::IGnssBatchingInterface::FlpBatchOpts{}.toString() + ")"},
  });
  EXPECT_FALSE(answer);
}

TEST_F(FamiliesEndToEndTest, FlpLocationBatching) {
  std::shared_ptr<zeld::IFlpLocationBatchingInterface> batching;
  ASSERT_TRUE(root->getFlpLocationBatchingInterface(&batching).isOk());
  ASSERT_NE(batching, nullptr);
  // The batch callback is two-way: the client's status goes back to the daemon's call.
  auto callback = ndk::SharedRefBase::make<RecordingFlpLocationBatchingCallback>();
  zeld::IFlpLocationBatchingInterface::FlpOptions options;
  options.value1 = -(int64_t{1} << 35);
  options.value5 = 5;
  bool answer = true;
  char16_t size = 7;
  expectReceived({
      {[&] { return batching->init(callback, &answer); }, "init(IFlpLocationBatchingCallback)"},
      {[&] { return batching->start(options, &answer); }, "start(" + options.toString() + ")"},
      {[&] { return batching->flush(); }, "flush()"},
      {[&] { return batching->getBatchSize(&size); }, "getBatchSize()"},
      {[&] { return batching->stop(&answer); }, "stop()"},
      {[&] { return batching->cleanup(); }, "cleanup()"},
  });
  EXPECT_FALSE(answer);
  EXPECT_EQ(size, 0);
  expectSamples(*callback);
}

TEST_F(FamiliesEndToEndTest, CellBatching) {
  std::shared_ptr<zeld::ICellBatchingInterface> batching;
  ASSERT_TRUE(root->getCellBatchingInterface(&batching).isOk());
  ASSERT_NE(batching, nullptr);
  auto callback = ndk::SharedRefBase::make<RecordingCellBatchingCallback>();
  zeld::CellBatchingRequest request;
  request.value1 = 1;
  request.value3 = 60;
  bool answer = true;
  expectReceived({
      {[&] { return batching->registerCellBatchingCallback(callback); },
       "registerCellBatchingCallback(ICellBatchingCallback)"},
      {[&] { return batching->cellBatchingSwitch(request, &answer); },
       "cellBatchingSwitch(" + request.toString() + ")"},
      {[&] { return batching->flushCellBatching(&answer); }, "flushCellBatching()"},
  });
  EXPECT_FALSE(answer);
  expectSamples(*callback);
}

}  // namespace
