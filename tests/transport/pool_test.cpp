// Multi-process tests in a client that runs its own thread pool: calls from the daemon that are
// not nested in one of ours, deaths noticed without any call, and a daemon that looks up a
// service of ours.
#include <android/binder_manager.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "child_process.h"
#include "test_service.h"

namespace transport_test {
namespace {

constexpr char kInstance[] = "test.transport.IEchoService/pool";
// Published by this process.
constexpr char kOurInstance[] = "test.transport.ICallback/pool-client";

class PoolProcessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setMaxThreads(4);
    startThreadPool();
  }
  ScopedSocketDirectory dir_;
};

class PoolTest : public PoolProcessTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(daemon_.waitForLine("ready"));
    service_ = waitForService(kInstance);
    ASSERT_TRUE(service_.get());
  }
  ChildProcess daemon_{{TRANSPORT_TEST_DAEMON, kInstance}};
  ndk::SpAIBinder service_;
};

// What the daemon's checkService answers for `instance`, as it sends it back to us.
ndk::SpAIBinder daemonsLookup(AIBinder* service, const char* instance, int32_t* seen_remote) {
  ndk::ScopedAParcel reply;
  ndk::SpAIBinder found;
  *seen_remote = -2;
  if (call(
          service, serviceClass(), kCheckService,
          [&](AParcel* in) {
            return AParcel_writeString(in, instance, static_cast<int32_t>(std::strlen(instance)));
          },
          &reply) == STATUS_OK &&
      AParcel_readStrongBinder(reply.get(), found.getR()) == STATUS_OK) {
    AParcel_readInt32(reply.get(), seen_remote);
  }
  return found;
}

// Records oneway calls, noting any that ran while another was still running.
class Recorder : public LocalObject {
 public:
  binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel* in,
                             AParcel*) override {
    if (code != kOnRecord) return STATUS_UNKNOWN_TRANSACTION;
    int32_t sequence = 0;
    if (binder_status_t s = AParcel_readInt32(in, &sequence); s != STATUS_OK) return s;
    const bool overlapped = running_.exchange(true);
    std::this_thread::yield();
    {
      std::lock_guard<std::mutex> lock(mu);
      overlaps += overlapped ? 1 : 0;
      records.push_back(sequence);
      calling_pids.insert(AIBinder_getCallingPid());
      calling_uids.insert(AIBinder_getCallingUid());
    }
    running_.store(false);
    changed.notify_all();
    return STATUS_OK;
  }
  bool waitFor(size_t count) {
    std::unique_lock<std::mutex> lock(mu);
    return changed.wait_for(lock, std::chrono::seconds(30),
                            [&] { return records.size() >= count; });
  }
  std::mutex mu;
  std::condition_variable changed;
  std::vector<int32_t> records;
  std::set<pid_t> calling_pids;
  std::set<uid_t> calling_uids;
  int overlaps = 0;

 private:
  std::atomic<bool> running_{false};
};

TEST_F(PoolTest, OnewayCallsFromTheDaemonRunOnThePoolInOrder) {
  constexpr int32_t kCount = 500;
  auto* recorder = new Recorder();
  ndk::SpAIBinder callback = makeBinder(callbackClass(), std::unique_ptr<LocalObject>(recorder));
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(
                service_.get(), serviceClass(), kSendOneways,
                [&](AParcel* in) {
                  binder_status_t s = AParcel_writeStrongBinder(in, callback.get());
                  return s != STATUS_OK ? s : AParcel_writeInt32(in, kCount);
                },
                &reply),
            STATUS_OK);
  ASSERT_TRUE(recorder->waitFor(kCount));
  std::lock_guard<std::mutex> lock(recorder->mu);
  EXPECT_EQ(recorder->overlaps, 0);
  ASSERT_EQ(recorder->records.size(), static_cast<size_t>(kCount));
  for (int32_t i = 0; i < kCount; ++i) ASSERT_EQ(recorder->records[i], i);
  // A oneway call carries its sender's uid but no pid, as on a device.
  EXPECT_EQ(recorder->calling_pids, std::set<pid_t>{0});
  EXPECT_EQ(recorder->calling_uids, std::set<uid_t>{::getuid()});
}

// Oneway callbacks to an object of ours whose first call holds: the calls queued behind it fill
// our room (the default, a device's), the daemon has every later one turned away with
// STATUS_FAILED_TRANSACTION, and once released every callback that went arrives, in order, on a
// connection that goes on.
class HoldingRecorder : public Recorder {
 public:
  struct Latch {
    void release() {
      {
        std::lock_guard<std::mutex> lock(mu);
        released = true;
      }
      changed.notify_all();
    }
    std::mutex mu;
    std::condition_variable changed;
    bool released = false;
  };
  // Shared: the held thread may still be waking up after the test is over.
  explicit HoldingRecorder(std::shared_ptr<Latch> latch) : latch_(std::move(latch)) {}
  binder_status_t onTransact(AIBinder* self, transaction_code_t code, const AParcel* in,
                             AParcel* out) override {
    const binder_status_t status = Recorder::onTransact(self, code, in, out);
    if (first_) {
      first_ = false;  // oneway calls to one object run one at a time
      std::unique_lock<std::mutex> lock(latch_->mu);
      latch_->changed.wait_for(lock, std::chrono::seconds(30), [&] { return latch_->released; });
    }
    return status;
  }

 private:
  std::shared_ptr<Latch> latch_;
  bool first_ = true;
};

TEST_F(PoolTest, OnewayCallbacksBeyondOurRoomFailAtTheDaemonAndTheConnectionGoesOn) {
  constexpr int32_t kCount = 40;
  constexpr int32_t kPadding = 128 * 1024;
  auto latch = std::make_shared<HoldingRecorder::Latch>();
  auto* recorder = new HoldingRecorder(latch);
  const std::unique_ptr<HoldingRecorder::Latch, void (*)(HoldingRecorder::Latch*)> release_on_exit(
      latch.get(), [](HoldingRecorder::Latch* l) { l->release(); });
  ndk::SpAIBinder callback = makeBinder(callbackClass(), std::unique_ptr<LocalObject>(recorder));
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(
                service_.get(), serviceClass(), kSendOneways,
                [&](AParcel* in) {
                  binder_status_t s = AParcel_writeStrongBinder(in, callback.get());
                  if (s == STATUS_OK) s = AParcel_writeInt32(in, kCount);
                  return s != STATUS_OK ? s : AParcel_writeInt32(in, kPadding);
                },
                &reply),
            STATUS_OK);
  std::vector<int32_t> refused;
  ASSERT_EQ(readInt32Vector(reply.get(), &refused), STATUS_OK);
  std::vector<int32_t> went;
  for (int32_t i = 0; i < kCount; ++i) {
    if (std::find(refused.begin(), refused.end(), i) == refused.end()) went.push_back(i);
  }
  // Three fit in 512 KiB whatever has started; one more only once the held call has started
  // and been credited; nothing else starts, so every other call is refused.
  ASSERT_GE(went.size(), 3u);
  EXPECT_LE(went.size(), 4u);
  EXPECT_EQ(std::vector<int32_t>(went.begin(), went.begin() + 3), (std::vector<int32_t>{0, 1, 2}));
  latch->release();
  ASSERT_TRUE(recorder->waitFor(went.size()));
  {
    std::lock_guard<std::mutex> lock(recorder->mu);
    EXPECT_EQ(recorder->overlaps, 0);
    EXPECT_EQ(recorder->records, went);
  }
  ndk::ScopedAParcel echoed;
  EXPECT_EQ(call(
                service_.get(), serviceClass(), kEcho,
                [](AParcel* in) {
                  binder_status_t s = AParcel_writeInt32(in, 7);
                  return s != STATUS_OK ? s : AParcel_writeString(in, "on", 2);
                },
                &echoed),
            STATUS_OK);
}

// Holds every oneway call made to it until released, counting how many are held.
class Blocker : public LocalObject {
 public:
  struct Latch {
    std::mutex mu;
    std::condition_variable changed;
    int held = 0;
    bool released = false;
  };
  // Shared: a held thread may still be waking up after the test is over.
  explicit Blocker(std::shared_ptr<Latch> latch) : latch_(std::move(latch)) {}
  binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel*,
                             AParcel*) override {
    if (code != kOnRecord) return STATUS_UNKNOWN_TRANSACTION;
    std::unique_lock<std::mutex> lock(latch_->mu);
    ++latch_->held;
    latch_->changed.notify_all();
    latch_->changed.wait(lock, [&] { return latch_->released; });
    return STATUS_OK;
  }

 private:
  std::shared_ptr<Latch> latch_;
};

// Every pool thread of ours is busy in a call from the daemon (max 4 + 1 of them); a two-way
// call made meanwhile still gets its reply, which the calling thread reads itself.
TEST_F(PoolTest, AReplyReachesItsCallerWhileEveryPoolThreadIsBusy) {
  constexpr int kPoolThreads = 5;
  auto shared = std::make_shared<Blocker::Latch>();
  Blocker::Latch& latch = *shared;
  std::vector<ndk::SpAIBinder> blockers;
  for (int i = 0; i < kPoolThreads; ++i) {
    blockers.push_back(makeBinder(callbackClass(), std::make_unique<Blocker>(shared)));
    ndk::ScopedAParcel reply;
    ASSERT_EQ(call(
                  service_.get(), serviceClass(), kSendOneways,
                  [&](AParcel* in) {
                    binder_status_t s = AParcel_writeStrongBinder(in, blockers.back().get());
                    return s != STATUS_OK ? s : AParcel_writeInt32(in, 1);
                  },
                  &reply),
              STATUS_OK);
  }
  {
    std::unique_lock<std::mutex> lock(latch.mu);
    ASSERT_TRUE(latch.changed.wait_for(lock, std::chrono::seconds(30),
                                       [&] { return latch.held == kPoolThreads; }));
  }
  for (int i = 0; i < 20; ++i) {
    ndk::ScopedAParcel reply;
    ASSERT_EQ(call(
                  service_.get(), serviceClass(), kEcho,
                  [&](AParcel* in) {
                    binder_status_t s = AParcel_writeInt32(in, i);
                    return s != STATUS_OK ? s : AParcel_writeString(in, "busy", 4);
                  },
                  &reply),
              STATUS_OK);
    int32_t value = -1;
    ASSERT_EQ(AParcel_readInt32(reply.get(), &value), STATUS_OK);
    EXPECT_EQ(value, i);
  }
  {
    std::lock_guard<std::mutex> lock(latch.mu);
    latch.released = true;
  }
  latch.changed.notify_all();
}

struct Deaths {
  std::mutex mu;
  std::condition_variable changed;
  int died = 0;
};

void onDied(void* cookie) {
  auto* deaths = static_cast<Deaths*>(cookie);
  std::lock_guard<std::mutex> lock(deaths->mu);
  ++deaths->died;
  deaths->changed.notify_all();
}

TEST_F(PoolTest, DeathIsNoticedWithoutAnyCall) {
  Deaths deaths;
  ndk::ScopedAIBinder_DeathRecipient recipient(AIBinder_DeathRecipient_new(onDied));
  ASSERT_EQ(AIBinder_linkToDeath(service_.get(), recipient.get(), &deaths), STATUS_OK);
  daemon_.kill();
  std::unique_lock<std::mutex> lock(deaths.mu);
  EXPECT_TRUE(
      deaths.changed.wait_for(lock, std::chrono::seconds(30), [&] { return deaths.died > 0; }));
  EXPECT_EQ(deaths.died, 1);
}

class Plain : public LocalObject {
 public:
  binder_status_t onTransact(AIBinder*, transaction_code_t, const AParcel*, AParcel*) override {
    return STATUS_OK;
  }
};

// The daemon dials our socket, learns it already has a connection to us and looks the service up
// over that one: our object comes home as itself, not as a proxy of a proxy.
TEST_F(PoolTest, ADaemonReachesOurServiceOverTheConnectionWeOpened) {
  ndk::SpAIBinder ours = makeBinder(callbackClass(), std::make_unique<Plain>());
  ASSERT_EQ(publishService(ours.get(), kOurInstance), EX_NONE);
  for (int i = 0; i < 2; ++i) {
    int32_t seen_remote = -2;
    EXPECT_EQ(daemonsLookup(service_.get(), kOurInstance, &seen_remote).get(), ours.get());
    EXPECT_EQ(seen_remote, 1);
  }
  int32_t seen_remote = -2;
  EXPECT_EQ(daemonsLookup(service_.get(), "test.transport.INobody/default", &seen_remote).get(),
            nullptr);
}

// Each side dials the other as the daemon starts; whichever order the handshakes meet in, both
// keep one connection. New daemon, new token: the rounds cover both orders of the two tokens.
TEST_F(PoolProcessTest, ProcessesDiallingEachOtherAtOnceKeepOneConnection) {
  ndk::SpAIBinder ours = makeBinder(callbackClass(), std::make_unique<Plain>());
  ASSERT_EQ(publishService(ours.get(), kOurInstance), EX_NONE);
  for (int round = 0; round < 8; ++round) {
    ChildProcess daemon(
        {TRANSPORT_TEST_DAEMON, kInstance, "4", std::string("--find=") + kOurInstance});
    ASSERT_TRUE(daemon.waitForLine("ready"));
    ndk::SpAIBinder service = waitForService(kInstance);
    ASSERT_TRUE(service.get());
    int32_t seen_remote = -2;
    EXPECT_EQ(daemonsLookup(service.get(), kOurInstance, &seen_remote).get(), ours.get())
        << "round " << round;
    EXPECT_EQ(seen_remote, 1);
  }
}

}  // namespace
}  // namespace transport_test
