// zeldd as its clients see it: a fresh daemon per test in a private socket directory, this test
// as one client and zeldd_test_client children as others.
#include "child_process.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <android/binder_host.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;
using ::aidl::android::hardware::gnss::GnssLocation;
using transport_test::ChildProcess;
using transport_test::ScopedSocketDirectory;
using namespace std::chrono_literals;

const std::string kRootInstance = std::string(zeld::IZeldLbs::descriptor) + "/default";

// Waits for `ready` under `mutex` (safety bound: 30 s).
template <typename Ready>
bool waitFor(std::mutex& mutex, std::condition_variable& changed, Ready ready) {
  // The predicate runs with `mutex` held, so the data it reads must be changed under that same
  // mutex. The result is the predicate's last value, so false means that 30 s passed without it
  // coming true.
  std::unique_lock<std::mutex> lock(mutex);
  return changed.wait_for(lock, 30s, ready);
}

// Records what zeldd reports to this client. The methods run on binder threads while the test
// waits on its own, so the three lists are filled through keep() and read under `mutex`. The other
// methods answer ok and record nothing.
class GeofenceEvents : public zeld::BnZeldGeofenceCallback {
 public:
  using Result = zeld::IZeldGeofenceCallback::GeofenceResult;

  // Keeps the ids alone; the outcome that comes with each id is not recorded, so a refused fence
  // would show up in `added` too.
  ndk::ScopedAStatus geofenceAddResultCb(const std::vector<Result>& results) override {
    return keep([&] {
      for (const Result& result : results) added.push_back(result.value1);
    });
  }
  ndk::ScopedAStatus gnssGeofenceTransitionCb(int32_t id, const GnssLocation&, int32_t kind,
                                              int64_t) override {
    return keep([&] { transitions.emplace_back(id, kind); });
  }
  ndk::ScopedAStatus gnssGeofencePauseCb(int32_t id, int32_t outcome) override {
    return keep([&] { paused.emplace_back(id, outcome); });
  }
  ndk::ScopedAStatus geofenceRemoveResultCb(const std::vector<Result>&) override { return ok(); }
  ndk::ScopedAStatus gnssGeofenceResumeCb(int32_t, int32_t) override { return ok(); }
  ndk::ScopedAStatus gnssGeofenceStatusCb(int32_t, const GnssLocation&) override { return ok(); }
  ndk::ScopedAStatus onGetCurrentLocationCb(int32_t, const GnssLocation&, int64_t,
                                            int64_t) override {
    return ok();
  }
  ndk::ScopedAStatus onGetGeofenceSizeCb(const zeld::ZdGeofenceSize&) override { return ok(); }
  ndk::ScopedAStatus onGpsIntervalChangeCb(const zeld::GpsConfig&) override { return ok(); }
  ndk::ScopedAStatus setGeofenceChrDataCallback(int32_t, int32_t, const std::string&) override {
    return ok();
  }

  template <typename Ready>
  bool waitUntil(Ready ready) {
    // `ready` runs with the mutex already held. It can read the lists directly, and locking the
    // mutex again inside it would deadlock.
    return waitFor(mutex, changed, ready);
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int32_t> added;
  std::vector<std::pair<int32_t, int32_t>> transitions;
  std::vector<std::pair<int32_t, int32_t>> paused;

 private:
  static ndk::ScopedAStatus ok() { return ndk::ScopedAStatus::ok(); }
  template <typename Change>
  ndk::ScopedAStatus keep(Change change) {
    {
      // The lock is released before notify_all, so a woken test can take it at once. Making the
      // change under it keeps a waiter from missing an update between its check and its sleep.
      std::lock_guard<std::mutex> lock(mutex);
      change();
    }
    changed.notify_all();
    return ok();
  }
};

// The flag marks latitude and longitude as present. All other fields keep their defaults, so two
// locations made from the same numbers compare equal, which the FLP batching test relies on.
GnssLocation at(double latitude, double longitude) {
  GnssLocation location;
  location.gnssLocationFlags = GnssLocation::HAS_LAT_LONG;
  location.latitudeDegrees = latitude;
  location.longitudeDegrees = longitude;
  return location;
}

// value1 is the id, point holds latitude and then longitude, and value3 is the radius in metres.
// value2 is left at its default.
zeld::IZeldGeofenceInterface::GeofenceRequest circle(int32_t id, double latitude, double longitude,
                                                     double radius) {
  zeld::IZeldGeofenceInterface::GeofenceRequest request;
  request.value1 = id;
  request.point.value1 = latitude;
  request.point.value2 = longitude;
  request.value3 = radius;
  return request;
}

class ZelddTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Reports zeldd makes outside this client's calls arrive on the pool.
    ABinderProcess_setThreadPoolMaxThreadCount(2);
    ABinderProcess_startThreadPool();
  }

  void SetUp() override {
    // command() is called here and not in a constructor, so that the version of the derived
    // fixture is used. Each test gets a new daemon, hence one without fences, callbacks or faults
    // left by another.
    zeldd_.emplace(command());
    ndk::SpAIBinder binder;
    // checkService returns at once, with null while nothing is published. 1000 tries 20 ms apart
    // give the daemon 20 s to start.
    for (int i = 0; i < 1000 && binder.get() == nullptr; ++i) {
      binder = ndk::SpAIBinder(AServiceManager_checkService(kRootInstance.c_str()));
      if (binder.get() == nullptr) std::this_thread::sleep_for(20ms);
    }
    // If the wait ran out, the binder is null and so is the proxy made from it; the assertion
    // below then ends the test with the name that is missing.
    root = zeld::IZeldLbs::fromBinder(binder);
    ASSERT_NE(root, nullptr) << "zeldd did not publish " << kRootInstance;
    ASSERT_TRUE(root->getZeldGeofenceInterface(&fences).isOk());
    ASSERT_NE(fences, nullptr);
  }

  // zeldd's stderr goes to the test's; a verbose zeldd's would fill the unread pipe.
  virtual std::vector<std::string> command() const { return {ZELDD}; }
  // waitpid with WNOHANG gives 0 as long as the daemon runs. It looks without waiting, so a test
  // calls it after the step that might have killed zeldd.
  bool zelddAlive() const { return waitpid(zeldd_->pid(), nullptr, WNOHANG) == 0; }

  // Members are destroyed in reverse order: the proxies first, then the daemon, and last the
  // directory it publishes in. Declaring the directory after the daemon would take it away while
  // zeldd still runs.
  ScopedSocketDirectory directory_;
  std::optional<ChildProcess> zeldd_;
  std::shared_ptr<zeld::IZeldLbs> root;
  std::shared_ptr<zeld::IZeldGeofenceInterface> fences;
};

TEST_F(ZelddTest, SurvivesClientsKilledInTheMiddleOfCallsAndKeepsServingOthers) {
  for (int round = 0; round < 3; ++round) {
    // Each round leaves zeldd with a client that vanished while its calls were under way. Three
    // rounds show that the first one does no damage that only later calls would meet.
    ChildProcess busy({ZELDD_TEST_CLIENT, "loop"});
    ASSERT_TRUE(busy.waitForLine("ready"));
    ASSERT_TRUE(busy.waitForLine("busy"));  // killed in the middle of its stream of calls
    busy.kill();
  }
  ASSERT_TRUE(zelddAlive());
  int32_t capabilities = 0;
  EXPECT_TRUE(root->getSupportAblity(&capabilities).isOk());
  // The variable starts at 0, so 0xFFFF can only have come from the daemon's reply.
  EXPECT_EQ(capabilities, 0xFFFF);
  auto events = ndk::SharedRefBase::make<GeofenceEvents>();
  ASSERT_TRUE(fences->setGeofenceCallback(events).isOk());
  ASSERT_TRUE(fences->addGeofences({circle(5, 0, 0, 10)}).isOk());
  // A callback registered after the kills must still be served, so not just the calls but also the
  // reporting has to have survived.
  EXPECT_TRUE(events->waitUntil([&] { return events->added == std::vector<int32_t>{5}; }));
}

TEST_F(ZelddTest, EveryRegisteredCallbackHearsReportsUntilItsClientDies) {
  ChildProcess watcher({ZELDD_TEST_CLIENT, "watch"});
  // The watcher has to be ready before the first fence is added, or it would miss the report it is
  // meant to print.
  ASSERT_TRUE(watcher.waitForLine("ready"));
  auto events = ndk::SharedRefBase::make<GeofenceEvents>();
  ASSERT_TRUE(fences->setGeofenceCallback(events).isOk());

  ASSERT_TRUE(fences->addGeofences({circle(7, 0, 0, 10)}).isOk());
  EXPECT_TRUE(watcher.waitForLine("added 7"));
  // Both clients hear of fence 7, although one of them added it and the other only watches.
  EXPECT_TRUE(events->waitUntil([&] { return events->added.size() == 1; }));

  watcher.kill();
  ASSERT_TRUE(fences->addGeofences({circle(8, 0, 0, 10)}).isOk());
  // The whole list is compared: 8 has to arrive although one of the registered callbacks now
  // belongs to a dead process, and nothing may arrive twice.
  EXPECT_TRUE(events->waitUntil([&] { return events->added == std::vector<int32_t>{7, 8}; }));
  EXPECT_TRUE(zelddAlive());
}

TEST_F(ZelddTest, GeofenceTransitionsFollowInjectedLocationsUntilPaused) {
  // The first three are states as well as kinds of transition, so the same constants are compared
  // with getGeofenceStatus and with the reports. kUnknownId is a negative result, which no state
  // uses.
  constexpr int32_t kEntered = 1, kExited = 2, kUncertain = 4, kUnknownId = -2;
  auto events = ndk::SharedRefBase::make<GeofenceEvents>();
  ASSERT_TRUE(fences->setGeofenceCallback(events).isOk());
  ASSERT_TRUE(fences->addGeofences({circle(1, 48.8584, 2.2945, 200)}).isOk());
  int32_t state = 0;
  ASSERT_TRUE(fences->getGeofenceStatus(1, &state).isOk());
  // No location has been injected yet, so zeldd cannot tell on which side of the circle it is.
  EXPECT_EQ(state, kUncertain);

  // The offset is 0.0006 degrees of latitude, about 67 m, and 0.0005 of longitude, about 37 m
  // here. Together that is some 76 m, well within the 200 m radius.
  const GnssLocation inside = at(48.8590, 2.2950);       // about 80 m from the centre
  const GnssLocation outside = at(48.8700, 2.2945);      // about 1.3 km north
  ASSERT_TRUE(root->injectLocation(0, outside).isOk());  // sets the state, reports nothing
  ASSERT_TRUE(root->injectLocation(0, inside).isOk());
  ASSERT_TRUE(root->injectLocation(0, outside).isOk());
  using Transitions = std::vector<std::pair<int32_t, int32_t>>;
  // The list has to match exactly. Had the first location been reported as an exit, the list would
  // begin with {1, kExited} and the wait would run out.
  EXPECT_TRUE(events->waitUntil([&] {
    return events->transitions == Transitions{{1, kEntered}, {1, kExited}};
  }));
  ASSERT_TRUE(fences->getGeofenceStatus(1, &state).isOk());
  EXPECT_EQ(state, kExited);

  ASSERT_TRUE(fences->pauseGeofence(1).isOk());
  // Fence 9 does not exist, yet the call itself succeeds: the refusal comes through the callback,
  // as the outcome beside the id.
  ASSERT_TRUE(fences->pauseGeofence(9).isOk());
  EXPECT_TRUE(events->waitUntil([&] {
    return events->paused == Transitions{{1, 0}, {9, kUnknownId}};
  }));
  // Fence 2 enters at the same location; oneway injections are served in order, so once its
  // transition is in, the paused fence 1 has seen the location too.
  ASSERT_TRUE(fences->addGeofences({circle(2, 48.8590, 2.2950, 50)}).isOk());
  // Fence 2 has its centre at this very point, so the location is at distance 0 and within its 50
  // m. The same point lies inside fence 1 too, which would report an entry if it were not paused.
  ASSERT_TRUE(root->injectLocation(0, inside).isOk());
  EXPECT_TRUE(events->waitUntil([&] {
    return events->transitions == Transitions{{1, kEntered}, {1, kExited}, {2, kEntered}};
  }));
  ASSERT_TRUE(fences->getGeofenceStatus(1, &state).isOk());
  // The paused fence keeps the state it had when it was paused, although the last location is
  // inside it.
  EXPECT_EQ(state, kExited);
}

// Keeps each batch as it came, so a test can check both how many reports arrived and what was in
// them.
class FlpBatch : public zeld::BnFlpLocationBatchingCallback {
 public:
  ndk::ScopedAStatus flpLocationBatchCb(const std::vector<GnssLocation>& batch) override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      batches.push_back(batch);
    }
    changed.notify_all();
    return ndk::ScopedAStatus::ok();
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::vector<GnssLocation>> batches;
};

TEST_F(ZelddTest, FlpBatchingHandsOutTheRootsLocationsOnFlush) {
  std::shared_ptr<zeld::IFlpLocationBatchingInterface> batching;
  ASSERT_TRUE(root->getFlpLocationBatchingInterface(&batching).isOk());
  auto callback = ndk::SharedRefBase::make<FlpBatch>();
  bool done = false;
  ASSERT_TRUE(batching->init(callback, &done).isOk());
  ASSERT_TRUE(batching->start({}, &done).isOk());
  EXPECT_TRUE(done);
  ASSERT_TRUE(root->injectLocation(0, at(2, 2)).isOk());
  // Together with the single location above, these two make three. The batch takes locations from
  // both calls.
  ASSERT_TRUE(root->sendKtNLPLocation({at(3, 3), at(4, 4)}).isOk());
  // injectLocation and sendKtNLPLocation are oneway: the size grows once zeldd has seen them.
  char16_t size = 0;
  // Polls until all three are counted. The deadline keeps a location that got lost from turning
  // into an endless loop; the check below then shows the size that was reached.
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       size != 3 && std::chrono::steady_clock::now() < deadline;) {
    ASSERT_TRUE(batching->getBatchSize(&size).isOk());
    if (size != 3) std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(size, 3);

  ASSERT_TRUE(batching->flush().isOk());
  ASSERT_TRUE(
      waitFor(callback->mutex, callback->changed, [&] { return !callback->batches.empty(); }));
  // The locations must come back in the order they were sent, with every field unchanged.
  const std::vector<GnssLocation> expected = {at(2, 2), at(3, 3), at(4, 4)};
  EXPECT_EQ(callback->batches[0], expected);
  ASSERT_TRUE(batching->getBatchSize(&size).isOk());
  // A flush hands the locations over and leaves the batch empty, so a second one would not repeat
  // them.
  EXPECT_EQ(size, 0);
}

// zeldd with small callback limits, its stderr in a file; this client's calls give up after 30 s
// rather than hang, should zeldd be held by another client.
class GuardedZelddTest : public ZelddTest {
 protected:
  void SetUp() override {
    // Set before ZelddTest::SetUp, so that the calls it makes are covered as well. TearDown takes
    // the limit back, so that it does not carry over into tests of other fixtures.
    ABinderHost_setThreadCallTimeout(30000);
    ZelddTest::SetUp();
  }
  void TearDown() override { ABinderHost_setThreadCallTimeout(-1); }
  // The words after the script become $0 and $1, so the shell does not split or expand the two
  // paths again. exec replaces the shell with zeldd, which keeps the pid known to ChildProcess;
  // without it zelddAlive() would look at the shell.
  std::vector<std::string> command() const override {
    return {"/bin/sh", "-c",
            "exec \"$0\" --callback-deadline-ms 1000 --max-callbacks-per-client 40 "
            "--callback-queue 16 2>\"$1\"",
            ZELDD, logPath()};
  }
  std::string logPath() const { return directory_.path() + "/zeldd.log"; }
  // Reads the whole file afresh on each call, since zeldd keeps adding to it. While the file does
  // not exist yet, the result is empty.
  std::string log() const {
    std::ifstream in(logPath());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Waits (safety bound 30 s) for zeldd to log a line containing `what`.
  bool waitForLogged(const std::string& what) const {
    // 600 tries with 50 ms between them make up the 30 s. The search covers the log from its
    // start, so a line written before this call counts too.
    for (int i = 0; i < 600; ++i) {
      if (log().find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
};

TEST_F(GuardedZelddTest, AFrozenFlpClientHoldsNoThreadAndIsDropped) {
  // flush calls every FLP callback two-way: with the frozen client's callback called on the
  // caller's thread, ten flushes would hold all of zeldd's threads for good.
  ChildProcess frozen({ZELDD_TEST_CLIENT, "flp"});
  ASSERT_TRUE(frozen.waitForLine("ready"));
  // It must be frozen after it is ready. Stopped any earlier, it might have no callback
  // registered, and zeldd would then have nothing to drop. A stopped process stays alive and
  // connected, so to zeldd it looks like a client that does not answer.
  ASSERT_TRUE(frozen.stop());
  std::shared_ptr<zeld::IFlpLocationBatchingInterface> batching;
  ASSERT_TRUE(root->getFlpLocationBatchingInterface(&batching).isOk());
  auto callback = ndk::SharedRefBase::make<FlpBatch>();
  bool done = false;
  ASSERT_TRUE(batching->init(callback, &done).isOk());
  // Each flush has to return although the frozen client answers nothing. That works only if the
  // two-way reports are made on threads other than the one that serves the call.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(batching->flush().isOk()) << i;
  int32_t capabilities = 0;
  EXPECT_TRUE(root->getSupportAblity(&capabilities).isOk());
  // One report comes per flush, even though no location was sent and the batches are empty. This
  // client's reports are not held up by those waiting for the frozen one.
  EXPECT_TRUE(
      waitFor(callback->mutex, callback->changed, [&] { return callback->batches.size() == 10; }));
  // Ten reports fit in its queue: it is dropped at the deadline of its first.
  EXPECT_TRUE(waitForLogged(
      "zeldd: dropped vendor.tavlo.hardware.zeld.IFlpLocationBatchingCallback"
      " of pid " +
      std::to_string(frozen.pid()) + ": a report was not answered within the call deadline"))
      << log();
  // With the frozen callback gone, reporting goes on for this client: the eleventh batch arrives.
  EXPECT_TRUE(batching->flush().isOk());
  EXPECT_TRUE(
      waitFor(callback->mutex, callback->changed, [&] { return callback->batches.size() == 11; }));
}

TEST_F(GuardedZelddTest, CallbacksAreBoundedPerClientAndAFrozenOneCostsOthersNothing) {
  // Each callback registered twice is held once; beyond 40 a client is refused.
  ChildProcess frozen({"/bin/sh", "-c", "BINDER_HOST_ONEWAY_ROOM=4096 exec \"$0\" callbacks 100",
                       ZELDD_TEST_CLIENT});
  // 40 held and 60 refused account for all 100. If the second registration of a callback counted
  // again, the limit of 40 would be reached after 20 of them.
  ASSERT_TRUE(frozen.waitForLine("registered 40 refused 60"));
  ASSERT_TRUE(frozen.stop());
  auto events = ndk::SharedRefBase::make<GeofenceEvents>();
  ASSERT_TRUE(fences->setGeofenceCallback(events).isOk());
  std::vector<int32_t> expected;
  // Fewer adds than a queue holds, so that this client's callback is never dropped for a backlog;
  // the frozen one's reports fill the 4 KiB of room it announced many times over.
  for (int32_t id = 1; id <= 12; ++id) {
    // Each add makes a report for all 40 callbacks of the frozen client, 12 * 40 = 480 in total.
    // In 4096 bytes of room that leaves about 8 bytes for each, less than a report needs, so the
    // room runs out.
    ASSERT_TRUE(fences->addGeofences({circle(id, 0, 0, 10)}).isOk());
    expected.push_back(id);
  }
  // This client hears every result in order. The limits apply to each client by itself, so the
  // room the frozen one used up is not taken from others.
  EXPECT_TRUE(events->waitUntil([&] { return events->added == expected; }))
      << events->added.size() << " results; " << log();
  // The reason logged here differs from the missed deadline of the FLP test: these reports are not
  // waited for, so the full room is the sign that the client takes no more.
  EXPECT_TRUE(
      waitForLogged("zeldd: dropped vendor.tavlo.hardware.zeld.IZeldGeofenceCallback of pid " +
                    std::to_string(frozen.pid()) + ": its client stopped taking reports"))
      << log();
  EXPECT_TRUE(zelddAlive());
}

// A cell fence callback that takes its reports slowly but steadily.
class SlowCellFenceEvents : public zeld::BnCellFenceCallback {
 public:
  ndk::ScopedAStatus onCellFenceChanged(const std::vector<zeld::CellFenceStatus>&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onCellTrajectoryChanged(
      const std::vector<zeld::CellTrajectoryData>&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onCellfenceAdd(int32_t id, int32_t) override {
    // Sleeps before taking the lock, so the waiting test can look at the list meanwhile. At 1 ms
    // for each report this callback lags behind a burst but keeps taking from it.
    std::this_thread::sleep_for(1ms);
    {
      std::lock_guard<std::mutex> lock(mutex);
      added.push_back(id);
    }
    changed.notify_all();
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onCellfenceOper(int32_t, int32_t) override { return ndk::ScopedAStatus::ok(); }
  ndk::ScopedAStatus onGetCellfenceSizeCb(const zeld::ZdCellfenceSize&) override {
    return ndk::ScopedAStatus::ok();
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int32_t> added;
};

// Draws the line between slow and stuck. Both clients fall behind by more than the queue of 16
// holds, and zeldd must drop the one that takes nothing while it waits for the one that makes
// progress.
TEST_F(GuardedZelddTest,
       AClientTakingItsReportsSurvivesABurstBeyondItsQueueAndAFrozenOneIsDropped) {
  // One add of 400 fences makes 400 reports to each callback, 25 queues' worth: the frozen
  // client, whose 4 KiB of room fills early, is dropped, and the slow one hears every report.
  ChildProcess frozen(
      {"/bin/sh", "-c", "BINDER_HOST_ONEWAY_ROOM=4096 exec \"$0\" cellfence", ZELDD_TEST_CLIENT});
  ASSERT_TRUE(frozen.waitForLine("ready"));
  ASSERT_TRUE(frozen.stop());
  std::shared_ptr<zeld::ICellFenceInterface> cells;
  ASSERT_TRUE(root->getCellFenceInterface(&cells).isOk());
  auto events = ndk::SharedRefBase::make<SlowCellFenceEvents>();
  ASSERT_TRUE(cells->registerCellFenceCallback(events).isOk());
  constexpr int32_t kBurst = 400;
  std::vector<zeld::CellFenceAddData> burst(kBurst);
  std::vector<int32_t> expected;
  for (int32_t i = 0; i < kBurst; ++i) {
    // Ids run from 1 to 400 in the order of the vector, so `expected` checks the order of the
    // reports as well as their number.
    burst[static_cast<size_t>(i)].value1 = i + 1;
    expected.push_back(i + 1);
  }
  ASSERT_TRUE(cells->addCellFence(0, burst).isOk());
  // The burst takes about 0.4 s to hear; the bound is only for safety (60 s).
  {
    // waitFor is not used here because its bound is 30 s. The lock stays held through the
    // comparison below, so the list cannot change while it is compared.
    std::unique_lock<std::mutex> lock(events->mutex);
    // Waiting for "at least" and not for "equal" ends the wait on surplus reports too, and the
    // comparison below then prints the difference.
    EXPECT_TRUE(events->changed.wait_for(lock, 60s,
                                         [&] { return events->added.size() >= expected.size(); }));
    EXPECT_EQ(events->added, expected);
  }
  const std::string dropped =
      "zeldd: dropped vendor.tavlo.hardware.zeld.ICellFenceCallback of pid ";
  // The colon after the number ends the pid, so that a search for pid 12 does not match a line
  // about 123.
  EXPECT_TRUE(waitForLogged(dropped + std::to_string(frozen.pid()) + ":")) << log();
  EXPECT_EQ(log().find(dropped + std::to_string(getpid()) + ":"), std::string::npos) << log();
  // It still hears later reports: fence 1 is in use.
  ASSERT_TRUE(cells->addCellFence(0, {burst[0]}).isOk());
  // Adding fence 1 again brings one more report, the 401st, which a client that had been dropped
  // would not hear.
  EXPECT_TRUE(waitFor(events->mutex, events->changed, [&] {
    return events->added.size() == expected.size() + 1 && events->added.back() == 1;
  }));
  EXPECT_TRUE(zelddAlive());
}

// zeldd also serving its root at a loopback TCP port, where every client has zeldd's own pid:
// two zeldd_test_client children register FLP callbacks there over RPC, one of them frozen, and
// this client's flushes make zeldd call each of them two-way.
class InetCallbackZelddTest : public GuardedZelddTest {
 protected:
  // Left to the derived fixtures, which differ only in this number. command() puts it on zeldd's
  // command line.
  virtual int callbackDeadlineMs() const = 0;
  // Port 0 lets the system choose a free port, so runs beside each other do not collide. The
  // number is known only once zeldd has logged it, which is why SetUp reads the log. The deadline
  // is passed as $2, next to the two paths.
  std::vector<std::string> command() const override {
    return {"/bin/sh",
            "-c",
            "exec \"$0\" --callback-deadline-ms \"$2\" --callback-queue 16 "
            "--rpc-listen inet:127.0.0.1:0 2>\"$1\"",
            ZELDD,
            logPath(),
            std::to_string(callbackDeadlineMs())};
  }
  void SetUp() override {
    GuardedZelddTest::SetUp();
    // An ASSERT that fails inside the base SetUp returns from that function alone. Without this
    // check the code below would go on and use a null root.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForLogged("zeldd: rpc listening on ")) << log();
    const std::string said = log();
    // 24 is the length of the searched text, so `at` points to the first character of the
    // endpoint. The two have to be changed together.
    const size_t at = said.find("zeldd: rpc listening on ") + 24;
    endpoint_ = said.substr(at, said.find('\n', at) - at);
    ASSERT_TRUE(root->getFlpLocationBatchingInterface(&batching).isOk());
    ASSERT_NE(batching, nullptr);
    // Both children get the endpoint as an extra word and so connect over RPC. The frozen one
    // registers and is stopped before the live one starts, so each flush in the tests finds one
    // client that does not answer and one that does.
    frozen_.emplace(std::vector<std::string>{ZELDD_TEST_CLIENT, "flp", endpoint_});
    ASSERT_TRUE(frozen_->waitForLine("ready")) << log();
    ASSERT_TRUE(frozen_->stop());
    live_.emplace(std::vector<std::string>{ZELDD_TEST_CLIENT, "flp", endpoint_});
    ASSERT_TRUE(live_->waitForLine("ready")) << log();
  }

  std::string endpoint_;
  std::shared_ptr<zeld::IFlpLocationBatchingInterface> batching;
  std::optional<ChildProcess> frozen_, live_;
  // The line names no pid because an inet client has none of its own to show; it goes by its
  // channel. The text stops before the channel's number, which the tests cannot know.
  const std::string dropLine_ =
      "zeldd: dropped vendor.tavlo.hardware.zeld.IFlpLocationBatchingCallback of an inet client "
      "(channel ";
};

// A deadline no test waits for: the frozen client holds its report for the whole test.
class InetClientsWithALongDeadlineTest : public InetCallbackZelddTest {
  // 600000 ms are ten minutes, so a report that reaches the live client cannot owe that to the
  // frozen one having been dropped.
  int callbackDeadlineMs() const override { return 600000; }
};
class InetClientsWithAShortDeadlineTest : public InetCallbackZelddTest {
  int callbackDeadlineMs() const override { return 1000; }
};

TEST_F(InetClientsWithALongDeadlineTest, AFrozenOneHoldsUpOnlyItsOwnReports) {
  // Both share zeldd's pid; with one queue for both, the live one would hear nothing once a
  // report to the frozen one waits.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(batching->flush().isOk()) << i;
    // Waiting within each round shows that every single report passes the frozen client. Five
    // reports also stay below the queue of 16, so a full queue cannot be what gets the frozen one
    // dropped.
    EXPECT_TRUE(live_->waitForLine("batch")) << i << log();
  }
  EXPECT_EQ(log().find(dropLine_), std::string::npos) << log();
}

TEST_F(InetClientsWithAShortDeadlineTest, AFrozenOneIsDroppedAtTheDeadlineAndTheLiveOneGoesOn) {
  ASSERT_TRUE(batching->flush().isOk());
  // The live client hears the first report whether or not the deadline of the frozen one has
  // passed; the drop is waited for only afterwards.
  EXPECT_TRUE(live_->waitForLine("batch")) << log();
  // The two-way report over RPC gives up at the deadline, as over the host transport.
  EXPECT_TRUE(waitForLogged(dropLine_)) << log();
  EXPECT_NE(log().find("): a report was not answered within the call deadline"), std::string::npos)
      << log();
  // After the drop the live client must still be registered. The two share a pid, so dropping by
  // pid would have removed both.
  ASSERT_TRUE(batching->flush().isOk());
  EXPECT_TRUE(live_->waitForLine("batch")) << log();
  EXPECT_TRUE(zelddAlive());
}

TEST(ZelddDirectoryTest, RefusesAnUnsafeDirectorySayingWhyAndWhatToDo) {
  ScopedSocketDirectory directory;
  // The directory is opened up before zeldd starts, because the check is made when it publishes.
  ASSERT_EQ(::chmod(directory.path().c_str(), 0755), 0);  // open to others: refused
  const std::string log = directory.path() + "/zeldd.log";
  ChildProcess zeldd({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", ZELDD, log});
  // The daemon is expected to give up by itself, and wait() gives its exit code. The log can be
  // read in full afterwards, since nobody writes to it any more.
  EXPECT_EQ(zeldd.wait(), 1);
  std::ifstream in(log);
  // The extra parentheses around the first iterator keep the compiler from reading this line as
  // the declaration of a function.
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find(": socket directory " + directory.path() +
                      " is open to group or others (chmod 700 it); remove it, or set "
                      "BINDER_HOST_DIR to a directory of your own"),
            std::string::npos)
      << said;
}

// Records the outcome beside each id, unlike SlowCellFenceEvents, and takes its reports without
// delay. As there, the lists are written on binder threads and guarded by `mutex`.
class CellFenceEvents : public zeld::BnCellFenceCallback {
 public:
  ndk::ScopedAStatus onCellFenceChanged(const std::vector<zeld::CellFenceStatus>&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onCellTrajectoryChanged(
      const std::vector<zeld::CellTrajectoryData>& points) override {
    return keep([&] { trajectories.push_back(points); });
  }
  ndk::ScopedAStatus onCellfenceAdd(int32_t id, int32_t outcome) override {
    return keep([&] { added.emplace_back(id, outcome); });
  }
  ndk::ScopedAStatus onCellfenceOper(int32_t, int32_t) override { return ndk::ScopedAStatus::ok(); }
  ndk::ScopedAStatus onGetCellfenceSizeCb(const zeld::ZdCellfenceSize& size) override {
    return keep([&] { sizes.push_back(size); });
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<int32_t, int32_t>> added;
  std::vector<zeld::ZdCellfenceSize> sizes;
  std::vector<std::vector<zeld::CellTrajectoryData>> trajectories;

 private:
  template <typename Change>
  ndk::ScopedAStatus keep(Change change) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      change();
    }
    changed.notify_all();
    return ndk::ScopedAStatus::ok();
  }
};

TEST_F(ZelddTest, StateStaysWithinTheCapacitiesItReports) {
  // kFull and kUnknownId are negative, so they cannot be mistaken for the outcome 0 or for a state
  // such as kActive.
  constexpr int32_t kFull = -3, kUnknownId = -2, kActive = 1;
  // Cell fences: 150 distinct ids, of which the capacity takes 100.
  std::shared_ptr<zeld::ICellFenceInterface> cells;
  ASSERT_TRUE(root->getCellFenceInterface(&cells).isOk());
  auto events = ndk::SharedRefBase::make<CellFenceEvents>();
  ASSERT_TRUE(cells->registerCellFenceCallback(events).isOk());
  std::vector<zeld::CellFenceAddData> fences(150);
  for (int32_t i = 0; i < 150; ++i) fences[static_cast<size_t>(i)].value1 = i + 1;
  ASSERT_TRUE(cells->addCellFence(0, fences).isOk());
  // Asked for after the add on purpose. Reports to one callback come in order, so once the size is
  // in, all 150 add results are in as well and can be checked without another wait.
  ASSERT_TRUE(cells->getCellfenceSize().isOk());
  ASSERT_TRUE(waitFor(events->mutex, events->changed, [&] { return events->sizes.size() == 1; }));
  EXPECT_EQ(events->sizes[0].value1, 100);
  EXPECT_EQ(events->sizes[0].value3, 100);
  ASSERT_EQ(events->added.size(), 150u);
  for (int32_t i = 0; i < 150; ++i) {
    // Index 99 is id 100, the last one taken with outcome 0; index 100 is id 101, the first one
    // answered with kFull. Fences beyond the capacity are refused one by one, not the whole
    // request.
    EXPECT_EQ(events->added[static_cast<size_t>(i)], std::make_pair(i + 1, i < 100 ? 0 : kFull));
  }

  // The trajectory keeps its last 1000 points and is reported whole.
  bool done = false;
  ASSERT_TRUE(cells
                  ->cellTrajectorySwitch(
                      static_cast<zeld::ICellFenceInterface::CellFenceSwitchStatus>(1), &done)
                  .isOk());
  ASSERT_TRUE(root->sendKtNLPLocation(std::vector<GnssLocation>(1500, at(1, 1))).isOk());
  // sendKtNLPLocation is oneway: ask until the trajectory holds its last point.
  std::vector<zeld::CellTrajectoryData> trajectory;
  for (int i = 0; i < 250 && (trajectory.empty() || trajectory.back().value1 != 1499); ++i) {
    // Counted before the request, so that the wait below ends with the answer to this request and
    // not with an earlier one.
    const size_t reports = events->trajectories.size();
    ASSERT_TRUE(cells->requestTrajectory(&done).isOk());
    ASSERT_TRUE(waitFor(events->mutex, events->changed,
                        [&] { return events->trajectories.size() > reports; }));
    std::lock_guard<std::mutex> lock(events->mutex);
    trajectory = events->trajectories.back();
    if (trajectory.empty() || trajectory.back().value1 != 1499) std::this_thread::sleep_for(20ms);
  }
  ASSERT_EQ(trajectory.size(), 1000u);
  // The points are numbered from 0 to 1499 in value1. Of the 1500, the first 500 are gone and the
  // last 1000 stay, so the oldest one left is 500.
  EXPECT_EQ(trajectory.front().value1, 500);
  EXPECT_EQ(trajectory.back().value1, 1499);

  // Wi-Fi fences: the same capacity.
  std::shared_ptr<zeld::IWififenceInterface> wifi;
  ASSERT_TRUE(root->getWififenceInterface(&wifi).isOk());
  std::vector<zeld::IWififenceInterface::WifiFenceRequest> requests(150);
  for (int32_t i = 0; i < 150; ++i) requests[static_cast<size_t>(i)].value1 = i + 1;
  ASSERT_TRUE(wifi->addWifiFence(0, requests).isOk());
  int32_t state = 0;
  // addWifiFence is oneway; its fences go in under one lock, so once the 100th is in, all are.
  for (int i = 0; i < 250 && state != kActive; ++i) {
    ASSERT_TRUE(wifi->getWififenceState(100, &state).isOk());
    if (state != kActive) std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(state, kActive);
  ASSERT_TRUE(wifi->getWififenceState(101, &state).isOk());
  // This method has no callback to tell of a refusal, so what shows it is that fence 101 is
  // unknown.
  EXPECT_EQ(state, kUnknownId);

  // GNSS batching: 16 sessions at most; an open one may still be updated.
  std::shared_ptr<zeld::IGnssBatchingInterface> gnss;
  ASSERT_TRUE(root->getGnssBatchingInterface(&gnss).isOk());
  for (int32_t id = 1; id <= 16; ++id) {
    ASSERT_TRUE(gnss->startBatching(id, {}, &done).isOk());
    EXPECT_TRUE(done) << id;
  }
  // The call succeeds and the refusal is in `done`. Both have to be looked at, since the status
  // alone would not show that session 17 was turned away.
  ASSERT_TRUE(gnss->startBatching(17, {}, &done).isOk());
  EXPECT_FALSE(done);
  // Session 16 is already open and the table is full. Starting it again must count as an update
  // and not as a seventeenth session.
  ASSERT_TRUE(gnss->startBatching(16, {}, &done).isOk());
  EXPECT_TRUE(done);
}

class VerboseZelddTest : public ZelddTest {
 protected:
  // The log goes to stderr, and 2>&1 sends it into the stdout pipe that readLine reads. exec keeps
  // the pid of the child zeldd's own.
  std::vector<std::string> command() const override {
    return {"/bin/sh", "-c", "exec " ZELDD " --verbose 2>&1"};
  }
};

TEST_F(VerboseZelddTest, LogsOneLinePerCall) {
  const std::string from = " (pid " + std::to_string(getpid()) + ", ";
  // zeldd's main thread says it serves once publishing returned; a pool thread may log the
  // fixture's first call before that.
  std::string serving, firstCall;
  ASSERT_TRUE(zeldd_->readLine(&serving) && zeldd_->readLine(&firstCall));
  // The two lines may come in either order, so they are put into a known one before they are
  // compared.
  if (serving.rfind("zeldd: serving", 0) != 0) std::swap(serving, firstCall);
  EXPECT_EQ(serving, "zeldd: serving " + kRootInstance);
  const std::string firstCallLogged =
      "zeldd: IZeldLbs.getZeldGeofenceInterface() -> ok: IZeldGeofenceInterface" + from;
  // Only the beginning is compared, because the text after the pid varies from call to call.
  EXPECT_EQ(firstCall.rfind(firstCallLogged, 0), 0u) << firstCall;
  ASSERT_TRUE(root->sendBatteryState(42).isOk());
  EXPECT_TRUE(zeldd_->waitForLineStartingWith("zeldd: IZeldLbs.sendBatteryState(42) -> ok" + from));
  // Fences 3 and 4 were not added, yet the call is logged as ok. Here it matters that an array
  // argument is printed with its elements.
  ASSERT_TRUE(fences->removeGeofences({3, 4}).isOk());
  EXPECT_TRUE(zeldd_->waitForLineStartingWith(
      "zeldd: IZeldGeofenceInterface.removeGeofences([3, 4]) -> ok" + from));
}

class ZelddStopTest : public ZelddTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZelddStopTest, StopsWithExitZeroAndRemovesItsSocket) {
  // There has to be something in the directory before the signal, or finding it empty afterwards
  // would prove nothing.
  ASSERT_FALSE(directory_.entries().empty());
  ASSERT_EQ(kill(zeldd_->pid(), GetParam()), 0);
  // Exit code 0 means that zeldd handled the signal and ended by itself. The default action of
  // SIGINT or SIGTERM would kill it and leave its socket in place.
  EXPECT_EQ(zeldd_->wait(), 0);
  EXPECT_EQ(directory_.entries(), std::vector<std::string>{});
}

// sigabbrev_np gives the name without its prefix, so the two tests end in /INT and /TERM.
INSTANTIATE_TEST_SUITE_P(Signals, ZelddStopTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// ---------------------------------------------------------------------------------------------
// Fault injection: what a client sees of each fault zeldd injects.

// `zeldctl fault WORDS...` against the test's zeldd; its exit code.
int zeldctlFault(std::vector<std::string> words) {
  // The program and "fault" go in front of the caller's words. The exit code returned by the
  // function is 0 when zeldd took the change and 2 when the words were refused.
  words.insert(words.begin(), {ZELDCTL, "fault"});
  ChildProcess zeldctl(std::move(words));
  return zeldctl.wait();
}

// zeldd started with `arguments` after its name.
class FaultedZelddTest : public ZelddTest {
 protected:
  explicit FaultedZelddTest(std::vector<std::string> arguments)
      : arguments_(std::move(arguments)) {}
  // The constructor has stored the words by the time SetUp asks for the command, so faults given
  // this way are in force from the first call on.
  std::vector<std::string> command() const override {
    std::vector<std::string> argv{ZELDD};
    argv.insert(argv.end(), arguments_.begin(), arguments_.end());
    return argv;
  }

 private:
  std::vector<std::string> arguments_;
};

// The three expected values belong together. Exactly one kind of failure is set in each case, and
// the other fields keep their neutral values, 0 and STATUS_OK. `name` becomes part of the test's
// name.
struct FailCase {
  const char* name;
  std::vector<std::string> arguments;
  // Takes the root and not a feature, so that a case can make its way to a method of another
  // object, as callEnablePdr does.
  std::function<ndk::ScopedAStatus(zeld::IZeldLbs&)> call;
  binder_exception_t exception;  // EX_TRANSACTION_FAILED: `status` is the transport's code
  int32_t serviceSpecific;
  binder_status_t status;
};

ndk::ScopedAStatus callSupportAblity(zeld::IZeldLbs& root) {
  // -1 is a value the daemon does not answer with. Finding it unchanged after a failure shows that
  // the proxy did not write to the result.
  int32_t capabilities = -1;
  ndk::ScopedAStatus status = root.getSupportAblity(&capabilities);
  if (!status.isOk()) {
    EXPECT_EQ(capabilities, -1) << "a failed call leaves the result alone";
  }
  return status;
}

ndk::ScopedAStatus callEnablePdr(zeld::IZeldLbs& root) {
  std::shared_ptr<zeld::IPDRInterface> pdr;
  // A failure to get the feature is returned as it is. It would then differ from the expected
  // status, so it cannot pass for the injected one.
  if (ndk::ScopedAStatus got = root.getPDRInterface(&pdr); !got.isOk()) return got;
  bool done = false;
  return pdr->enableFlpPdr(1, 2, &done);
}

class FailTest : public FaultedZelddTest, public ::testing::WithParamInterface<FailCase> {
 protected:
  // gtest sets the parameter before it constructs the fixture, so GetParam() can be used this
  // early.
  FailTest() : FaultedZelddTest(GetParam().arguments) {}
};

TEST_P(FailTest, TheNamedMethodAnswersTheStatusAndOthersAreServed) {
  const FailCase& c = GetParam();
  ndk::ScopedAStatus status = c.call(*root);
  // A status from zeldd and an error of the transport show up in different places: getStatus()
  // stays STATUS_OK for the first, and for the second the exception is EX_TRANSACTION_FAILED with
  // the code in getStatus().
  EXPECT_EQ(status.getExceptionCode(), c.exception) << status.getDescription();
  EXPECT_EQ(status.getServiceSpecificError(), c.serviceSpecific);
  EXPECT_EQ(status.getStatus(), c.status);
  // The rest of the daemon answers as before.
  EXPECT_TRUE(root->sendBatteryState(50).isOk());
  int32_t state = 0;
  // Asks a feature object too, so the fault is shown to be limited to the named method on the root
  // and elsewhere.
  EXPECT_TRUE(fences->getGeofenceStatus(1, &state).isOk());
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, FailTest,
    ::testing::Values(FailCase{"Exception",
                               {"--fail", "IZeldLbs.getSupportAblity=EX_ILLEGAL_STATE"},
                               callSupportAblity,
                               EX_ILLEGAL_STATE,
                               0,
                               STATUS_OK},
                      FailCase{"ServiceSpecific",
                               {"--fail", "getSupportAblity=service:7"},
                               callSupportAblity,
                               EX_SERVICE_SPECIFIC,
                               7,
                               STATUS_OK},
                      FailCase{"TransportCode",
                               {"--fail", "getSupportAblity=STATUS_BAD_VALUE"},
                               callSupportAblity,
                               EX_TRANSACTION_FAILED,
                               0,
                               STATUS_BAD_VALUE},
                      FailCase{"FeatureObject",
                               {"--fail", "IPDRInterface.enableFlpPdr=EX_SECURITY"},
                               callEnablePdr,
                               EX_SECURITY,
                               0,
                               STATUS_OK}),
    [](const auto& info) { return std::string(info.param.name); });

class OnewayFailTest : public FaultedZelddTest {
 protected:
  // getCellfenceSize is oneway and answers through a callback, so the fault can be seen only by
  // the report that does not come.
  OnewayFailTest() : FaultedZelddTest({"--fail", "getCellfenceSize=EX_ILLEGAL_STATE"}) {}
};

TEST_F(OnewayFailTest, AFailedOnewayMethodIsDroppedUnserved) {
  std::shared_ptr<zeld::ICellFenceInterface> cells;
  ASSERT_TRUE(root->getCellFenceInterface(&cells).isOk());
  auto events = ndk::SharedRefBase::make<CellFenceEvents>();
  ASSERT_TRUE(cells->registerCellFenceCallback(events).isOk());
  EXPECT_TRUE(cells->getCellfenceSize().isOk()) << "a oneway call cannot carry the status";
  // Oneway calls on one object are served in order, and one callback's reports come in order:
  // once the add's report is in, a size report would have come before it.
  std::vector<zeld::CellFenceAddData> fence(1);
  fence[0].value1 = 1;
  ASSERT_TRUE(cells->addCellFence(0, fence).isOk());
  // Waits for a report that must come in order to judge one that must not. This takes the place of
  // a fixed sleep, which would be either slow or unreliable.
  ASSERT_TRUE(waitFor(events->mutex, events->changed, [&] { return !events->added.empty(); }));
  std::lock_guard<std::mutex> lock(events->mutex);
  EXPECT_TRUE(events->sizes.empty());
}

// What a client's fallback answers for a method the daemon does not know.
class LbsFallback : public zeld::IZeldLbsDefault {
 public:
  // The answer 0x0F differs from the daemon's 0xFFFF, so the value alone tells the test who
  // answered.
  ndk::ScopedAStatus getSupportAblity(int32_t* capabilities) override {
    *capabilities = 0x0F;
    return ndk::ScopedAStatus::ok();
  }
};

class AsVersionOneTest : public FaultedZelddTest {
 protected:
  AsVersionOneTest() : FaultedZelddTest({"--as-version", "1"}) {}
};

TEST_F(AsVersionOneTest, VersionTwoMethodsFallBackToTheClientsDefaultImplementation) {
  int32_t version = 0;
  ASSERT_TRUE(root->getInterfaceVersion(&version).isOk());
  EXPECT_EQ(version, 1);
  int32_t featureVersion = 0;
  ASSERT_TRUE(fences->getInterfaceVersion(&featureVersion).isOk());
  // The version is checked on a feature as well, since --as-version has to apply to every object
  // and not to the root alone.
  EXPECT_EQ(featureVersion, 1);

  // Without a fallback, the call fails as a version 1 daemon makes it fail.
  std::shared_ptr<zeld::IOfflineDbInterface> offlineDb;
  ASSERT_TRUE(root->getOfflineDbInterface(&offlineDb).isOk());
  // Made on an interface for which no default is set, so the transport's error reaches the caller
  // unchanged.
  EXPECT_EQ(offlineDb->sendOfflineDbErrorCode(1, 2).getStatus(), STATUS_UNKNOWN_TRANSACTION);

  // The default belongs to the interface in the whole process and can be set just once, so it
  // stays for tests that run later in it. The proxy turns to it only when the other side does not
  // know the transaction, so other failures pass through as they are.
  ASSERT_TRUE(zeld::IZeldLbs::setDefaultImpl(ndk::SharedRefBase::make<LbsFallback>()));
  int32_t capabilities = 0;
  ASSERT_TRUE(root->getSupportAblity(&capabilities).isOk());
  EXPECT_EQ(capabilities, 0x0F) << "the answer is the fallback's, not the daemon's 0xFFFF";
  // Methods version 1 had are still the daemon's.
  EXPECT_TRUE(root->sendBatteryState(50).isOk());
  // Once the faults are cleared at run time, the daemon's own answer comes back.
  ASSERT_EQ(zeldctlFault({"clear"}), 0);
  ASSERT_TRUE(root->getSupportAblity(&capabilities).isOk());
  // The same proxy now gives the daemon's value. It asks the daemon on each call and does not
  // remember that the method was once unknown.
  EXPECT_EQ(capabilities, 0xFFFF);
}

class DelayTest : public FaultedZelddTest {
 protected:
  // Far beyond any test: the delayed call ends only when the faults are cleared.
  DelayTest() : FaultedZelddTest({"--delay", "IZeldLbs.getSupportAblity=600000"}) {}
};

TEST_F(DelayTest, ADelayedCallIsAnsweredOnceClearedAndHoldsUpNoOtherCall) {
  std::promise<int32_t> answered;
  std::future<int32_t> answer = answered.get_future();
  // The delayed call blocks its thread, so it is made on one of its own while the test goes on
  // making calls through the same root.
  std::thread delayed([&] {
    int32_t capabilities = 0;
    ndk::ScopedAStatus status = root->getSupportAblity(&capabilities);
    // A failed call gives -1, which the final comparison reports. Without a value on that path,
    // answer.get() would wait for ever.
    answered.set_value(status.isOk() ? capabilities : -1);
  });
  EXPECT_TRUE(root->sendBatteryState(50).isOk());
  int32_t state = 0;
  EXPECT_TRUE(fences->getGeofenceStatus(1, &state).isOk());
  // A wait of 0 s only asks for the state: the delayed call is still open although both calls
  // above have been answered.
  EXPECT_EQ(answer.wait_for(0s), std::future_status::timeout);
  ASSERT_EQ(zeldctlFault({"clear"}), 0);
  // Blocks until the clear has released the call, which must then give the normal result and not
  // an error.
  EXPECT_EQ(answer.get(), 0xFFFF);
  delayed.join();
}

TEST_F(ZelddTest, DroppedCallbacksNeverArriveAndReturnOnceCleared) {
  auto events = ndk::SharedRefBase::make<GeofenceEvents>();
  ASSERT_TRUE(fences->setGeofenceCallback(events).isOk());
  ASSERT_EQ(zeldctlFault({"drop-callbacks", "IZeldGeofenceCallback"}), 0);
  // Its report is dropped before addGeofences answers; the next one, after the clear, comes.
  ASSERT_TRUE(fences->addGeofences({circle(1, 0, 0, 10)}).isOk());
  ASSERT_EQ(zeldctlFault({"clear"}), 0);
  ASSERT_TRUE(fences->addGeofences({circle(2, 0, 0, 10)}).isOk());
  ASSERT_TRUE(events->waitUntil([&] { return !events->added.empty(); }));
  // Had the report of fence 1 been held back instead of dropped, it would be in the list before 2.
  EXPECT_EQ(events->added, std::vector<int32_t>{2});
}

class DelayedCallbacksTest : public FaultedZelddTest {
 protected:
  // Ten minutes, so a report seen during the test can only have been released by the clear.
  DelayedCallbacksTest() : FaultedZelddTest({"--delay-callbacks", "600000"}) {}
};

TEST_F(DelayedCallbacksTest, ReportsWaitWhileCallsAreAnswered) {
  auto events = ndk::SharedRefBase::make<GeofenceEvents>();
  ASSERT_TRUE(fences->setGeofenceCallback(events).isOk());
  ASSERT_TRUE(fences->addGeofences({circle(3, 0, 0, 10)}).isOk());
  EXPECT_TRUE(root->sendBatteryState(50).isOk());
  {
    std::lock_guard<std::mutex> lock(events->mutex);
    EXPECT_TRUE(events->added.empty()) << "the report is held for ten minutes";
  }
  ASSERT_EQ(zeldctlFault({"clear"}), 0);
  // In contrast to dropped callbacks, the held report is kept and handed over once the faults are
  // cleared.
  EXPECT_TRUE(events->waitUntil([&] { return events->added == std::vector<int32_t>{3}; }));
}

TEST_F(ZelddTest, ExitAfterServesThatManyCallsThenDiesAtTheNext) {
  // The count starts after this command: two calls are served in full, and the third ends the
  // process before it is answered.
  ASSERT_EQ(zeldctlFault({"exit-after", "2"}), 0);
  EXPECT_TRUE(root->sendBatteryState(1).isOk());
  EXPECT_TRUE(root->sendBatteryState(2).isOk());
  // The caller learns of the death from the call that was under way, not only from the next one.
  EXPECT_EQ(root->sendBatteryState(3).getStatus(), STATUS_DEAD_OBJECT);
  EXPECT_EQ(zeldd_->wait(), 1) << "it ends as a failing daemon, not a stopped one";
  // The feature's proxy fails in the same way, although it is another object and was not in use
  // when the daemon died.
  EXPECT_EQ(fences->removeGeofences({1}).getStatus(), STATUS_DEAD_OBJECT);
}

struct BadFault {
  const char* name;
  std::vector<std::string> arguments;
};

class BadFaultTest : public ::testing::TestWithParam<BadFault> {
 protected:
  // Gives each case an empty directory, so that an entry found afterwards can only be something
  // zeldd put there.
  ScopedSocketDirectory directory_;
};

TEST_P(BadFaultTest, ZelddRefusesToStartWithUsageError) {
  std::vector<std::string> argv{ZELDD};
  argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  ChildProcess zeldd(std::move(argv));
  // Exit code 2 marks a wrong command line, as opposed to 1 for a daemon that could not publish. A
  // fault with a mistake in it must not be passed over, or a test would run against a daemon
  // without it.
  EXPECT_EQ(zeldd.wait(), 2);
  EXPECT_EQ(directory_.entries(), std::vector<std::string>{}) << "nothing was published";
}

// A method may be given without its interface as long as one interface alone has it:
// getSupportAblity passes elsewhere, while addGeofences is refused as ambiguous. Version 3 is
// above the daemon's own version 2, and IZeldLbs is not a callback interface.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadFaultTest,
    ::testing::Values(BadFault{"UnknownMethod", {"--fail", "noSuchMethod=EX_SECURITY"}},
                      BadFault{"AmbiguousMethod", {"--fail", "addGeofences=EX_SECURITY"}},
                      BadFault{"CallbackMethod",
                               {"--fail", "IGeofenceCallback.gnssGeofenceStatusCb=EX_SECURITY"}},
                      BadFault{"UnknownStatus", {"--fail", "getSupportAblity=EX_NOPE"}},
                      BadFault{"NoStatus", {"--fail", "getSupportAblity"}},
                      BadFault{"NotADelay", {"--delay", "getSupportAblity=soon"}},
                      BadFault{"NotAVersion", {"--as-version", "3"}},
                      BadFault{"NotACallback", {"--drop-callbacks", "IZeldLbs"}},
                      BadFault{"NotACount", {"--exit-after", "-1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZelddTest, RunTimeFaultCommandsAreCheckedAndListed) {
  // The refused command changes nothing: the listing below is looked at for the fault set by the
  // next command.
  EXPECT_EQ(zeldctlFault({"fail", "noSuchMethod=EX_SECURITY"}), 2);
  EXPECT_EQ(zeldctlFault({"fail", "getSupportAblity=service:3"}), 0);
  ChildProcess list({ZELDCTL, "fault", "list"});
  // The fault was set by the bare method name and is listed with its interface, so the listing
  // shows what zeldd took the name to mean.
  EXPECT_TRUE(list.waitForLine("fail IZeldLbs.getSupportAblity=service:3"));
  EXPECT_EQ(list.wait(), 0);
  int32_t capabilities = 0;
  EXPECT_EQ(root->getSupportAblity(&capabilities).getServiceSpecificError(), 3);
}

}  // namespace
