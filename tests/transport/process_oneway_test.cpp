// Oneway calls across processes: one object's run one at a time and in order, those beyond
// the receiver's room fail on the sender, and two-way calls run between a burst's frames.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "process_fixture.h"

namespace transport_test {
namespace {

// ---- Oneway ------------------------------------------------------------------------------------

TEST_F(TransportTest, OnewayCallsToOneObjectRunOneAtATimeInOrder) {
  constexpr int32_t kBurst = 2000;
  ChildProcess daemon = startDaemon(kInstance, 8);
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  ASSERT_NO_FATAL_FAILURE(sendRecords(service.get(), kBurst));
  int32_t overlaps = -1;
  std::vector<int32_t> records;
  ASSERT_NO_FATAL_FAILURE(waitRecords(service.get(), kBurst, &overlaps, &records));
  EXPECT_EQ(overlaps, 0);
  ASSERT_EQ(records.size(), static_cast<size_t>(kBurst));
  for (int32_t i = 0; i < kBurst; ++i) ASSERT_EQ(records[i], i);
}

// Large oneway calls to a handler that holds the first of them (the daemon's room is the
// default, a device's): the calls queued behind it fill the room, every later one fails on the
// sender with STATUS_FAILED_TRANSACTION, and once the handler is released the connection, every
// call that went and two-way calls go on.
TEST_F(TransportTest, OnewayCallsBeyondTheRoomFailOnTheSenderAndTheConnectionGoesOn) {
  constexpr int32_t kCalls = 40;
  const std::vector<int8_t> padding(128 * 1024);
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  std::vector<int32_t> went;
  std::vector<int32_t> refused;
  for (int32_t i = 0; i < kCalls; ++i) {
    ndk::ScopedAParcel reply;
    const binder_status_t status = call(
        service.get(), serviceClass(), kRecord,
        [&](AParcel* in) {
          binder_status_t s = AParcel_writeInt32(in, i);
          if (s == STATUS_OK) s = AParcel_writeInt32(in, i == 0 ? 1 : 0);  // the first holds
          if (s != STATUS_OK) return s;
          return AParcel_writeByteArray(in, padding.data(), static_cast<int32_t>(padding.size()));
        },
        &reply, FLAG_ONEWAY);
    if (status == STATUS_OK) {
      went.push_back(i);
    } else {
      ASSERT_EQ(status, STATUS_FAILED_TRANSACTION) << "call " << i;
      refused.push_back(i);
    }
  }
  // Three fit in 512 KiB whatever has started; one more only once the held call has started
  // and been credited; nothing else starts, so every other call is refused.
  ASSERT_GE(went.size(), 3u);
  EXPECT_LE(went.size(), 4u);
  EXPECT_EQ(std::vector<int32_t>(went.begin(), went.begin() + 3), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(echoes(service.get())) << "two-way calls are served while the oneway ones wait";
  ndk::ScopedAParcel released;
  ASSERT_EQ(call(service.get(), serviceClass(), kReleaseRecords, nullptr, &released), STATUS_OK);
  int32_t overlaps = -1;
  std::vector<int32_t> records;
  ASSERT_NO_FATAL_FAILURE(
      waitRecords(service.get(), static_cast<int32_t>(went.size()), &overlaps, &records));
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(records, went);  // none lost, none out of order
  EXPECT_TRUE(echoes(service.get()));
  EXPECT_TRUE(AIBinder_isAlive(service.get()));
}

// The reader runs the call it read, and oneway calls to one object run as a batch on one thread:
// neither may reorder a burst, nor let it overlap, while two-way calls on the same connection
// are read and run between its frames. The burst's middle call holds until every caller has
// been answered twice more after the whole burst went out.
TEST_F(TransportTest, AOnewayBurstToOneObjectRunsInOrderWhileTwoWayCallsRun) {
  constexpr int32_t kBurst = 3000;
  constexpr int kCallers = 3;
  ChildProcess daemon = startDaemon(kInstance, 8);
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  std::mutex mu;
  std::condition_variable changed;
  bool stop = false;            // guarded by mu
  int answered[kCallers] = {};  // guarded by mu
  std::atomic<int> failures{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c) {
    callers.emplace_back([&, c] {
      for (;;) {
        {
          std::lock_guard<std::mutex> lock(mu);
          if (stop) return;
        }
        if (!echoes(service.get())) ++failures;
        {
          std::lock_guard<std::mutex> lock(mu);
          ++answered[c];
        }
        changed.notify_all();
      }
    });
  }
  ASSERT_NO_FATAL_FAILURE(sendRecords(service.get(), kBurst, /*held=*/kBurst / 2));
  {
    // A call answered after this point, but the one in flight now, began after the burst went
    // out and was answered before the held call returned: between the burst's frames.
    std::unique_lock<std::mutex> lock(mu);
    int sent_at[kCallers];
    for (int c = 0; c < kCallers; ++c) sent_at[c] = answered[c];
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] {
      for (int c = 0; c < kCallers; ++c) {
        if (answered[c] < sent_at[c] + 2) return false;
      }
      return true;
    })) << "a caller was not answered while the burst waited";
    stop = true;
  }
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(failures.load(), 0);
  ndk::ScopedAParcel released;
  ASSERT_EQ(call(service.get(), serviceClass(), kReleaseRecords, nullptr, &released), STATUS_OK);
  int32_t overlaps = -1;
  std::vector<int32_t> records;
  ASSERT_NO_FATAL_FAILURE(waitRecords(service.get(), kBurst, &overlaps, &records));
  EXPECT_EQ(overlaps, 0);
  ASSERT_EQ(records.size(), static_cast<size_t>(kBurst));
  for (int32_t i = 0; i < kBurst; ++i) ASSERT_EQ(records[i], i);
}

}  // namespace
}  // namespace transport_test
