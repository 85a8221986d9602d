// A daemon serving on its own poll loop (ABinderProcess_setupPolling), with no thread pool:
// calls, oneway bursts, nested callbacks and a client's death all handled on its loop.
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "process_fixture.h"

namespace transport_test {
namespace {

// ---- A daemon on its own event loop ----------------------------------------------------------

// What the daemon holds right now: live tokens, held callbacks.
std::pair<int32_t, int32_t> countsNow(AIBinder* service) {
  ndk::ScopedAParcel reply;
  std::pair<int32_t, int32_t> counts{-1, -1};
  if (call(service, serviceClass(), kCounts, nullptr, &reply) != STATUS_OK) return counts;
  AParcel_readInt32(reply.get(), &counts.first);
  AParcel_readInt32(reply.get(), &counts.second);
  return counts;
}

// Asks until the daemon's counts are `want` (a single-threaded daemon must not block in a call
// waiting for work only its own loop can do); the last counts seen.
std::pair<int32_t, int32_t> countsOnceThey(AIBinder* service, std::pair<int32_t, int32_t> want) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::pair<int32_t, int32_t> seen = countsNow(service);
  while (seen != want && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    seen = countsNow(service);
  }
  return seen;
}

int32_t offLoopCalls(AIBinder* service) {
  ndk::ScopedAParcel reply;
  int32_t calls = -1;
  if (call(service, serviceClass(), kOffLoopCalls, nullptr, &reply) == STATUS_OK) {
    AParcel_readInt32(reply.get(), &calls);
  }
  return calls;
}

// A callback that, while the daemon waits for it, has another of our threads call the daemon:
// the daemon's waiting thread reads that call and queues it for its loop, which must run it
// with nothing more coming in.
class EchoWhileCalledBack : public LocalObject {
 public:
  explicit EchoWhileCalledBack(AIBinder* service) : service_(service) {}
  ~EchoWhileCalledBack() override {
    if (caller_.joinable()) caller_.join();
  }
  binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel*,
                             AParcel* out) override {
    if (code != kOnCall) return STATUS_UNKNOWN_TRANSACTION;
    caller_ = std::thread([this] {
      int32_t value = 0;
      std::string text;
      const bool ok = echoQueued(service_, &value, &text) == STATUS_OK && value == 5;
      echoed_.set_value(ok);
    });
    // The daemon's waiting thread reads the call meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return AParcel_writeInt32(out, 0);
  }
  std::future<bool> echoed() { return echoed_.get_future(); }
  void join() {
    if (caller_.joinable()) caller_.join();
  }

 private:
  static binder_status_t echoQueued(AIBinder* service, int32_t* value, std::string* text) {
    ndk::ScopedAParcel reply;
    binder_status_t status = call(
        service, serviceClass(), kEcho,
        [](AParcel* in) {
          binder_status_t s = AParcel_writeInt32(in, 5);
          return s != STATUS_OK ? s : AParcel_writeString(in, "queued", 6);
        },
        &reply);
    if (status != STATUS_OK) return status;
    if (status = AParcel_readInt32(reply.get(), value); status != STATUS_OK) return status;
    return readString(reply.get(), text);
  }

  AIBinder* const service_;
  std::thread caller_;
  std::promise<bool> echoed_;
};

// The daemon polls ABinderProcess_setupPolling's descriptor and calls handlePolledCommands on its
// main thread, with no thread pool: two-way calls from two of our threads at once, a oneway
// burst to one object (run in order, one at a time), and callbacks nested in our calls all run
// on its loop.
TEST_F(TransportTest, ADaemonOnItsOwnPollLoopServesCallsOnewaysAndCallbacks) {
  constexpr int32_t kBurst = 1000;
  ChildProcess daemon = startDaemon(kInstance, 4, {"--poll"});
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  EXPECT_TRUE(echoes(service.get()));

  std::atomic<int> echoed{0};
  std::thread caller([&] {
    for (int i = 0; i < 200; ++i) {
      int32_t value = 0;
      std::string text;
      if (echo(service.get(), i, "two-way", &value, &text) == STATUS_OK && value == i &&
          text == "two-way") {
        ++echoed;
      }
    }
  });
  ASSERT_NO_FATAL_FAILURE(sendRecords(service.get(), kBurst));
  caller.join();
  EXPECT_EQ(echoed.load(), 200);

  // Asked without waiting in the daemon, until the burst has run.
  int32_t overlaps = -1;
  std::vector<int32_t> records;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    ASSERT_NO_FATAL_FAILURE(waitRecords(service.get(), 0, &overlaps, &records));
  } while (records.size() < static_cast<size_t>(kBurst) &&
           std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(overlaps, 0);
  ASSERT_EQ(records.size(), static_cast<size_t>(kBurst));
  for (int32_t i = 0; i < kBurst; ++i) ASSERT_EQ(records[i], i);

  for (int32_t depth : {0, 3}) {
    ASSERT_NO_FATAL_FAILURE(expectCallbacksNestedOnThisThread(service.get(), depth, daemon.pid()));
  }

  {
    auto owned = std::make_unique<EchoWhileCalledBack>(service.get());
    EchoWhileCalledBack* object = owned.get();
    ndk::SpAIBinder callback = makeBinder(callbackClass(), std::move(owned));
    std::future<bool> echoed = object->echoed();
    ndk::ScopedAParcel reply;
    ASSERT_EQ(callBackThrough(service.get(), callback.get(), 0, &reply), STATUS_OK);
    const bool answered = echoed.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(answered) << "a call queued while the daemon waited was left unserved";
    if (!answered) echoes(service.get());  // more traffic, so that the stuck call ends
    object->join();
    EXPECT_TRUE(echoed.get());
  }
  EXPECT_EQ(offLoopCalls(service.get()), 0) << "calls ran off the daemon's poll loop";
}

// A client of the polling daemon is killed: the daemon's loop reads the end of its connection,
// its tokens go and the callback it gave is dropped by its death recipient; a new client is
// accepted and served.
TEST_F(TransportTest, ADaemonOnItsOwnPollLoopHandlesAClientsDeath) {
  ChildProcess daemon = startDaemon(kInstance, 4, {"--poll"});
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  for (int round = 0; round < 2; ++round) {
    ChildProcess client({TRANSPORT_TEST_CLIENT, kInstance, "3"});
    ASSERT_TRUE(client.waitForLine("ready"));
    EXPECT_EQ(countsNow(service.get()), std::make_pair(3, 1)) << "round " << round;
    client.kill();
    EXPECT_EQ(countsOnceThey(service.get(), {0, 0}), std::make_pair(0, 0)) << "round " << round;
  }
  EXPECT_TRUE(echoes(service.get()));
  EXPECT_EQ(offLoopCalls(service.get()), 0) << "calls ran off the daemon's poll loop";
}

}  // namespace
}  // namespace transport_test
