// Death recipients: local binders refuse links; proxies notify, unlink and survive either side
// going first.

#include "binder_test_util.h"
#include "fake_remote_binder.h"

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>

#include <gtest/gtest.h>

#include <vector>

using namespace binder_test;

namespace {

// What the callbacks saw, in order: 'd' for died, 'u' for unlinked, with the cookie.
std::vector<std::pair<char, void*>> gEvents;

void onDied(void* cookie) { gEvents.emplace_back('d', cookie); }
void onUnlinked(void* cookie) { gEvents.emplace_back('u', cookie); }

class DeathRecipient : public ::testing::Test {
 protected:
  void SetUp() override {
    // gEvents is shared by the whole file and keeps its content between tests, so each one starts
    // by emptying it.
    gEvents.clear();
    AIBinder_DeathRecipient_setOnUnlinked(recipient.get(), onUnlinked);
  }

  // Borrowed from the proxy: it must not be used once a test has reset `proxy`, as
  // TheRecipientMayOutliveTheBinder does.
  FakeChannel* fake() { return FakeChannel::of(proxy.get()); }

  ndk::SpAIBinder proxy{FakeChannel::createProxy("test.platform.ITest")};
  // Declared after `proxy`, so destroyed before it: a test that resets neither ends with the
  // recipient deleted while the proxy still exists.
  ndk::ScopedAIBinder_DeathRecipient recipient{AIBinder_DeathRecipient_new(onDied)};
  // Only the addresses count, as cookies that tell two links apart; the callbacks store them and
  // never read the ints.
  int cookieA = 0, cookieB = 0;
};

TEST_F(DeathRecipient, LocalBindersNeverDieAndRefuseLinks) {
  Counters counters;
  ndk::SpAIBinder local = newBinder(&counters);
  EXPECT_EQ(AIBinder_linkToDeath(local.get(), recipient.get(), &cookieA), STATUS_INVALID_OPERATION);
  EXPECT_EQ(AIBinder_unlinkToDeath(local.get(), recipient.get(), &cookieA),
            STATUS_INVALID_OPERATION);
  // A null recipient is reported ahead of the local binder: the same `local` gave
  // STATUS_INVALID_OPERATION above.
  EXPECT_EQ(AIBinder_linkToDeath(local.get(), nullptr, &cookieA), STATUS_UNEXPECTED_NULL);
  EXPECT_EQ(AIBinder_DeathRecipient_new(nullptr), nullptr);
}

TEST_F(DeathRecipient, DeathRunsDiedThenUnlinkedForEachLinkOnce) {
  ASSERT_EQ(AIBinder_linkToDeath(proxy.get(), recipient.get(), &cookieA), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(proxy.get(), recipient.get(), &cookieB), STATUS_OK);
  fake()->die();
  // The second call reaches the same proxy object, still held here, but the first one used up both
  // links: four events, not eight.
  fake()->die();
  EXPECT_EQ(gEvents, (std::vector<std::pair<char, void*>>{
                         {'d', &cookieA}, {'u', &cookieA}, {'d', &cookieB}, {'u', &cookieB}}));
  EXPECT_FALSE(AIBinder_isAlive(proxy.get()));
  EXPECT_EQ(AIBinder_ping(proxy.get()), STATUS_DEAD_OBJECT);
  EXPECT_EQ(AIBinder_linkToDeath(proxy.get(), recipient.get(), &cookieA), STATUS_DEAD_OBJECT);
}

TEST_F(DeathRecipient, UnlinkedLinksDoNotFire) {
  ASSERT_EQ(AIBinder_linkToDeath(proxy.get(), recipient.get(), &cookieA), STATUS_OK);
  ASSERT_EQ(AIBinder_unlinkToDeath(proxy.get(), recipient.get(), &cookieA), STATUS_OK);
  // The first unlink removed the link and ran onUnlinked, which is the single 'u' expected below;
  // this one finds nothing and adds no event.
  EXPECT_EQ(AIBinder_unlinkToDeath(proxy.get(), recipient.get(), &cookieA), STATUS_NAME_NOT_FOUND);
  fake()->die();
  EXPECT_EQ(gEvents, (std::vector<std::pair<char, void*>>{{'u', &cookieA}}));
}

TEST_F(DeathRecipient, DeletingTheRecipientUnlinksIt) {
  ASSERT_EQ(AIBinder_linkToDeath(proxy.get(), recipient.get(), &cookieA), STATUS_OK);
  recipient.set(nullptr);
  EXPECT_EQ(gEvents, (std::vector<std::pair<char, void*>>{{'u', &cookieA}}));
  fake()->die();  // nothing left to notify
  EXPECT_EQ(gEvents.size(), 1u);
}

TEST_F(DeathRecipient, TheRecipientMayOutliveTheBinder) {
  ASSERT_EQ(AIBinder_linkToDeath(proxy.get(), recipient.get(), &cookieA), STATUS_OK);
  proxy.set(nullptr);  // the proxy goes without dying: its link ends, onUnlinked only
  EXPECT_EQ(gEvents, (std::vector<std::pair<char, void*>>{{'u', &cookieA}}));
  recipient.set(nullptr);  // and the recipient finds nothing to unlink
  EXPECT_EQ(gEvents.size(), 1u);
}

}  // namespace
