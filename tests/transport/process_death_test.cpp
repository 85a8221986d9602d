// Death across processes: a killed daemon fails pending and later calls, each link to it is
// told once and unlinked once, and the daemon is found again once restarted.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "process_fixture.h"

namespace transport_test {
namespace {

// ---- Death ------------------------------------------------------------------------------------

struct DeathLog {
  std::mutex mu;
  std::condition_variable changed;
  // The cookie is the address passed when linking, which is how the tests tell one link from
  // another.
  std::vector<std::pair<int, void*>> events;  // 1: died, 2: unlinked
  // Parallel to events: threads[i] is the thread that delivered events[i], so both must grow
  // together under mu.
  std::vector<std::thread::id> threads;

  static DeathLog& of(void* cookie);
  // Returns true as soon as at least count events are logged, at once if they already are, and
  // false after 30 seconds. Surplus events don't fail it, so the tests check exact numbers
  // separately.
  bool waitFor(size_t count) {
    std::unique_lock<std::mutex> lock(mu);
    return changed.wait_for(lock, std::chrono::seconds(30), [&] { return events.size() >= count; });
  }
  // Takes mu itself, and the mutex isn't recursive, so don't call this while holding mu.
  size_t count(int kind, void* cookie) {
    std::lock_guard<std::mutex> lock(mu);
    size_t n = 0;
    for (const auto& e : events) n += (e.first == kind && e.second == cookie) ? 1 : 0;
    return n;
  }
};

// The callbacks are plain functions whose one argument, the cookie, already identifies the link,
// so they reach the running test's log through this pointer. It must be set whenever a callback
// can run, because logEvent dereferences it unchecked.
DeathLog* gDeathLog = nullptr;

void logEvent(int kind, void* cookie) {
  std::lock_guard<std::mutex> lock(gDeathLog->mu);
  gDeathLog->events.emplace_back(kind, cookie);
  gDeathLog->threads.push_back(std::this_thread::get_id());
  gDeathLog->changed.notify_all();
}
void onDied(void* cookie) { logEvent(1, cookie); }
void onUnlinked(void* cookie) { logEvent(2, cookie); }

class DeathTest : public TransportTest {
 protected:
  // The log is a fixture member and gtest builds a new fixture for each test, so events of one
  // test never count in another.
  void SetUp() override { gDeathLog = &log_; }
  void TearDown() override { gDeathLog = nullptr; }
  // The unlinked callback is installed before the recipient is handed out, so no link can be made
  // without it.
  static ndk::ScopedAIBinder_DeathRecipient newRecipient() {
    ndk::ScopedAIBinder_DeathRecipient recipient(AIBinder_DeathRecipient_new(onDied));
    AIBinder_DeathRecipient_setOnUnlinked(recipient.get(), onUnlinked);
    return recipient;
  }
  DeathLog log_;
};

// Tells the test that the daemon got our call and is now blocked in it.
class BlockedNotice : public LocalObject {
 public:
  // Sets the flag under mu because the test thread waits on it from another thread.
  binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel*,
                             AParcel*) override {
    if (code != kNotifyBlocked) return STATUS_UNKNOWN_TRANSACTION;
    std::lock_guard<std::mutex> lock(mu);
    blocked = true;
    changed.notify_all();
    return STATUS_OK;
  }
  std::mutex mu;
  std::condition_variable changed;
  bool blocked = false;
};

// Makes three links on one proxy through two recipients, kills the daemon while a call is blocked
// in it, then checks the log, later calls and a restart.
TEST_F(DeathTest, KilledDaemonFailsPendingAndLaterCallsAndNotifiesOnce) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  ndk::ScopedAIBinder_DeathRecipient first = newRecipient();
  ndk::ScopedAIBinder_DeathRecipient second = newRecipient();
  // Only the addresses matter, as cookies. The first recipient is linked with both &a and &b,
  // which makes two separate links that must each be notified.
  int a = 0, b = 0, c = 0;
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), first.get(), &a), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), first.get(), &b), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), second.get(), &c), STATUS_OK);

  // A call that is pending in the daemon when it dies.
  auto* notice = new BlockedNotice();
  // Ownership moves into makeBinder, while the raw pointer stays behind for waiting on the flag.
  // The callback reference must therefore outlive those uses.
  ndk::SpAIBinder callback = makeBinder(callbackClass(), std::unique_ptr<LocalObject>(notice));
  // Starts as STATUS_OK, so the check for STATUS_DEAD_OBJECT passes only if the call really
  // reported the death.
  binder_status_t pending_status = STATUS_OK;
  std::thread pending([&]() {
    ndk::ScopedAParcel reply;
    pending_status = call(
        service.get(), serviceClass(), kBlock,
        [&](AParcel* in) { return AParcel_writeStrongBinder(in, callback.get()); }, &reply);
  });
  {
    // Without this wait the kill could come before the call reached the daemon, and no pending
    // call would be tested.
    std::unique_lock<std::mutex> lock(notice->mu);
    ASSERT_TRUE(
        notice->changed.wait_for(lock, std::chrono::seconds(30), [&] { return notice->blocked; }));
  }
  daemon.kill();
  // The join also makes the status written by that thread safe to read here.
  pending.join();
  EXPECT_EQ(pending_status, STATUS_DEAD_OBJECT);

  // Three links with one died and one unlinked event each make 6.
  ASSERT_TRUE(log_.waitFor(6));
  for (void* cookie : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&c)}) {
    EXPECT_EQ(log_.count(1, cookie), 1u);
    EXPECT_EQ(log_.count(2, cookie), 1u);
  }
  {
    // Held for the whole scan, which is why the searches below use std::find and not count.
    std::lock_guard<std::mutex> lock(log_.mu);
    for (size_t i = 0; i < log_.events.size(); ++i) {
      EXPECT_NE(log_.threads[i], std::this_thread::get_id()) << "ran on the caller's stack";
    }
    // Each link: died before unlinked.
    for (void* cookie : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&c)}) {
      // The cookie has to be a void* for this pair to match the element type of events. A missing
      // event would give end(), but the counts above have already checked that both exist.
      auto died = std::find(log_.events.begin(), log_.events.end(), std::make_pair(1, cookie));
      auto unlinked = std::find(log_.events.begin(), log_.events.end(), std::make_pair(2, cookie));
      EXPECT_LT(died, unlinked);
    }
  }

  EXPECT_FALSE(AIBinder_isAlive(service.get()));
  EXPECT_EQ(AIBinder_ping(service.get()), STATUS_DEAD_OBJECT);
  int32_t value = 0;
  std::string text;
  EXPECT_EQ(echo(service.get(), 1, "x", &value, &text), STATUS_DEAD_OBJECT);
  ndk::ScopedAParcel reply;
  // A oneway call waits for no answer, yet it must still report the dead peer.
  EXPECT_EQ(call(
                service.get(), serviceClass(), kRecord,
                [](AParcel* in) { return AParcel_writeInt32(in, 1); }, &reply, FLAG_ONEWAY),
            STATUS_DEAD_OBJECT);
  // A refused link must add neither a died nor an unlinked event, so the total stays at 6.
  EXPECT_EQ(AIBinder_linkToDeath(service.get(), first.get(), &a), STATUS_DEAD_OBJECT);
  EXPECT_EQ(log_.events.size(), 6u) << "a recipient ran twice";

  // Started again, the daemon is found again: a new connection and a new proxy.
  ChildProcess restarted = startDaemon();
  ndk::SpAIBinder again = waitForService(kInstance);
  ASSERT_TRUE(again.get());
  // The old proxy is still held, so its address can't have been reused and different pointers mean
  // different proxies.
  EXPECT_NE(again.get(), service.get());
  EXPECT_TRUE(echoes(again.get()));
}

// Covers three proxies into one process: two found by name and one received in a reply. One death
// must reach them all.
TEST_F(DeathTest, KilledDaemonFailsProxiesOfEitherInstanceAndIsFoundAgain) {
  ChildProcess daemon = startTwoInstanceDaemon();
  ndk::SpAIBinder first = waitForService(kInstance);
  ndk::SpAIBinder second = waitForService(kSecondInstance);
  ASSERT_TRUE(first.get() && second.get());
  std::vector<ndk::SpAIBinder> token = binderCall(second.get(), kNewToken, 1);
  ASSERT_EQ(token.size(), 1u);
  ndk::ScopedAIBinder_DeathRecipient recipient = newRecipient();
  int a = 0, b = 0, c = 0;
  ASSERT_EQ(AIBinder_linkToDeath(first.get(), recipient.get(), &a), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(second.get(), recipient.get(), &b), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(token[0].get(), recipient.get(), &c), STATUS_OK);

  daemon.kill();
  // Nothing waits on the log between the kill and these checks, so each proxy must already report
  // the death when first asked.
  for (AIBinder* proxy : {first.get(), second.get(), token[0].get()}) {
    EXPECT_FALSE(AIBinder_isAlive(proxy));
    EXPECT_EQ(AIBinder_ping(proxy), STATUS_DEAD_OBJECT);
  }
  EXPECT_FALSE(echoes(first.get()));
  int32_t value = 0;
  std::string text;
  EXPECT_EQ(echo(second.get(), 1, "x", &value, &text), STATUS_DEAD_OBJECT);
  ASSERT_TRUE(log_.waitFor(6));
  for (void* cookie : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&c)}) {
    EXPECT_EQ(log_.count(1, cookie), 1u);
    EXPECT_EQ(log_.count(2, cookie), 1u);
  }

  // Started again, found again through either instance, and again as one process.
  ChildProcess restarted = startTwoInstanceDaemon();
  // Looked up in the opposite order from the first time, so either instance can be the one that
  // reconnects.
  ndk::SpAIBinder second_again = waitForService(kSecondInstance);
  ndk::SpAIBinder first_again = waitForService(kInstance);
  ASSERT_TRUE(first_again.get() && second_again.get());
  EXPECT_NE(first_again.get(), first.get());
  EXPECT_NE(second_again.get(), second.get());
  EXPECT_TRUE(echoes(first_again.get()));
  EXPECT_TRUE(echoes(second_again.get()));
  // The first service hands out the second one's object. Getting the same pointer as the lookup by
  // name shows that both names lead to one proxy for it.
  EXPECT_EQ(extraService(first_again.get()).get(), second_again.get());
  EXPECT_EQ(log_.events.size(), 6u) << "a recipient ran twice";
}

// Ends links in four ways: explicit unlink, deleting the recipient, dropping the proxy, and death.
// Each must give one unlinked event, and only the last a died event.
TEST_F(DeathTest, EveryLinkEndsWithOneUnlinkedCall) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  std::vector<ndk::SpAIBinder> token = binderCall(service.get(), kNewToken, 1);
  ASSERT_EQ(token.size(), 1u);
  ndk::ScopedAIBinder_DeathRecipient unlinked = newRecipient();
  ndk::ScopedAIBinder_DeathRecipient deleted = newRecipient();
  ndk::ScopedAIBinder_DeathRecipient dropped = newRecipient();
  int by_unlink = 0, by_delete = 0, by_drop = 0;
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), unlinked.get(), &by_unlink), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), deleted.get(), &by_delete), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(token[0].get(), dropped.get(), &by_drop), STATUS_OK);

  EXPECT_EQ(AIBinder_unlinkToDeath(service.get(), unlinked.get(), &by_unlink), STATUS_OK);
  // The first unlink already removed the link, so the second finds none and must not log another
  // unlinked event.
  EXPECT_EQ(AIBinder_unlinkToDeath(service.get(), unlinked.get(), &by_unlink),
            STATUS_NAME_NOT_FOUND);
  // Linked to the same proxy after the others, and the only link still standing when the daemon is
  // killed.
  ndk::ScopedAIBinder_DeathRecipient sentinel = newRecipient();
  int by_death = 0;
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), sentinel.get(), &by_death), STATUS_OK);
  // Deletes the recipient while the proxy it was linked to stays alive.
  deleted.set(nullptr);
  token.clear();  // the proxy goes with its link
  // Waiting for these three unlinked events before the kill proves that the death didn't cause
  // them. The sentinel's died and unlinked events then bring the total to 5.
  ASSERT_TRUE(log_.waitFor(3));
  daemon.kill();
  EXPECT_FALSE(AIBinder_isAlive(service.get()));
  // Once the sentinel has been told, every notice of this death has been given.
  ASSERT_TRUE(log_.waitFor(5));
  EXPECT_EQ(log_.count(1, &by_death), 1u);
  for (void* cookie : {static_cast<void*>(&by_unlink), static_cast<void*>(&by_delete),
                       static_cast<void*>(&by_drop)}) {
    EXPECT_EQ(log_.count(2, cookie), 1u);
    EXPECT_EQ(log_.count(1, cookie), 0u) << "unlinked, yet told of the death";
  }
}

}  // namespace
}  // namespace transport_test
