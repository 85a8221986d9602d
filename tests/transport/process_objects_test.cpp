// Objects across processes: one proxy per remote object, local objects coming home as
// themselves, two instances of one daemon sharing one connection, and the owner freeing an
// object once the last proxy of it goes.
#include <filesystem>
#include <string>
#include <vector>

#include "process_fixture.h"

namespace transport_test {
namespace {

// Sockets this process has open.
size_t openSockets() {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target.string().rfind("socket:", 0) == 0) ++count;
  }
  return count;
}

// ---- Identity of proxies and of objects coming home ------------------------------------------

TEST_F(TransportTest, OneProxyPerRemoteObjectAndLocalObjectsComeHomeAsThemselves) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  EXPECT_EQ(checkService(kInstance).get(), service.get()) << "second lookup, second proxy";

  const std::vector<ndk::SpAIBinder> twice = binderCall(service.get(), kNewTokenTwice, 2);
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_TRUE(AIBinder_isRemote(twice[0].get()));
  EXPECT_EQ(twice[0].get(), twice[1].get());

  int32_t seen_remote = -2;
  EXPECT_EQ(roundTrip(service.get(), twice[0].get(), &seen_remote).get(), twice[0].get());
  EXPECT_EQ(seen_remote, 0) << "the daemon's own token must reach it as its local object";

  ndk::SpAIBinder callback =
      makeBinder(callbackClass(), std::make_unique<RecursingCallback>(service.get(), nullptr));
  EXPECT_EQ(roundTrip(service.get(), callback.get(), &seen_remote).get(), callback.get());
  EXPECT_EQ(seen_remote, 1) << "our callback must reach the daemon as a proxy";
  EXPECT_FALSE(AIBinder_isRemote(callback.get()));

  EXPECT_EQ(roundTrip(service.get(), nullptr, &seen_remote).get(), nullptr);
  EXPECT_EQ(seen_remote, -1);

  EXPECT_EQ(roundTrip(service.get(), service.get(), &seen_remote).get(), service.get());
  EXPECT_EQ(seen_remote, 0) << "the published binder itself";
}

TEST_F(TransportTest, AssociateClassAcceptsOnlyTheRemoteDescriptor) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  EXPECT_FALSE(AIBinder_associateClass(service.get(), callbackClass()));
  EXPECT_FALSE(AIBinder_associateClass(service.get(), nullptr));
  EXPECT_TRUE(AIBinder_associateClass(service.get(), serviceClass()));
  EXPECT_EQ(AIBinder_getClass(service.get()), serviceClass());

  const std::vector<ndk::SpAIBinder> token = binderCall(service.get(), kNewToken, 1);
  ASSERT_EQ(token.size(), 1u);
  EXPECT_FALSE(AIBinder_associateClass(token[0].get(), serviceClass()));
  EXPECT_TRUE(AIBinder_associateClass(token[0].get(), tokenClass()));
  EXPECT_EQ(AIBinder_getUserData(token[0].get()), nullptr) << "a proxy has no user data";
}

TEST_F(TransportTest, ProxyOfOneServiceCanBeHandedToAnother) {
  ChildProcess first = startDaemon("test.first");
  ChildProcess second = startDaemon("test.second");
  ndk::SpAIBinder a = waitForService("test.first");
  ndk::SpAIBinder b = waitForService("test.second");
  ASSERT_TRUE(a.get() && b.get());
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(
                b.get(), serviceClass(), kForwardEcho,
                [&](AParcel* in) {
                  binder_status_t s = AParcel_writeStrongBinder(in, a.get());
                  return s != STATUS_OK ? s : AParcel_writeInt32(in, 31);
                },
                &reply),
            STATUS_OK);
  int32_t echoed = 0;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &echoed), STATUS_OK);
  EXPECT_EQ(echoed, 31);
}

// ---- Two instances of one daemon: one connection ------------------------------------------

TEST_F(TransportTest, AnObjectReachedThroughEitherInstanceIsOneProxy) {
  const size_t sockets_before = openSockets();
  ChildProcess daemon = startTwoInstanceDaemon();
  ndk::SpAIBinder first = waitForService(kInstance);
  ndk::SpAIBinder second = waitForService(kSecondInstance);
  ASSERT_TRUE(first.get() && second.get());
  EXPECT_NE(first.get(), second.get()) << "two objects";
  EXPECT_EQ(openSockets(), sockets_before + 1) << "one connection to the daemon";

  // The second instance's object, handed out by the first: the proxy the lookup gave.
  EXPECT_EQ(extraService(first.get()).get(), second.get());
  EXPECT_EQ(checkService(kSecondInstance).get(), second.get());
  EXPECT_EQ(checkService(kInstance).get(), first.get());

  // Whatever came through one instance goes home as the daemon's own object through the other.
  int32_t seen_remote = -2;
  EXPECT_EQ(roundTrip(second.get(), first.get(), &seen_remote).get(), first.get());
  EXPECT_EQ(seen_remote, 0);
  std::vector<ndk::SpAIBinder> token = binderCall(first.get(), kNewToken, 1);
  ASSERT_EQ(token.size(), 1u);
  EXPECT_EQ(roundTrip(second.get(), token[0].get(), &seen_remote).get(), token[0].get());
  EXPECT_EQ(seen_remote, 0);
  EXPECT_EQ(binderCall(second.get(), kNewToken, 1).size(), 1u);

  // Counts stay balanced whichever instance an object travelled through.
  EXPECT_EQ(waitCounts(second.get(), 1, 0), std::make_pair(1, 0));
  token.clear();
  EXPECT_EQ(waitCounts(first.get(), 0, 0), std::make_pair(0, 0));
  EXPECT_EQ(openSockets(), sockets_before + 1);
}

// ---- Lifetime across processes ----------------------------------------------------------------

TEST_F(TransportTest, OwnerFreesItsObjectWhenTheLastProxyGoes) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  ASSERT_EQ(waitCounts(service.get(), 0, 0), std::make_pair(0, 0));

  std::vector<ndk::SpAIBinder> token = binderCall(service.get(), kNewToken, 1);
  ASSERT_EQ(token.size(), 1u);
  EXPECT_EQ(waitCounts(service.get(), 1, 0), std::make_pair(1, 0));
  // Sending it back and forth many times keeps the count balanced.
  for (int i = 0; i < 200; ++i) {
    int32_t seen_remote = 0;
    ASSERT_EQ(roundTrip(service.get(), token[0].get(), &seen_remote).get(), token[0].get());
  }
  EXPECT_EQ(waitCounts(service.get(), 1, 0), std::make_pair(1, 0));
  token.clear();
  EXPECT_EQ(waitCounts(service.get(), 0, 0), std::make_pair(0, 0));

  // Received twice in one reply: both references must be given back.
  std::vector<ndk::SpAIBinder> twice = binderCall(service.get(), kNewTokenTwice, 2);
  ASSERT_EQ(twice.size(), 2u);
  twice.pop_back();
  EXPECT_EQ(waitCounts(service.get(), 1, 0), std::make_pair(1, 0));
  twice.clear();
  EXPECT_EQ(waitCounts(service.get(), 0, 0), std::make_pair(0, 0));
}

TEST_F(TransportTest, OwnerReturnsToBaselineWhenAClientIsKilled) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  ChildProcess client({TRANSPORT_TEST_CLIENT, kInstance, "3"});
  ASSERT_TRUE(client.waitForLine("ready"));
  EXPECT_EQ(waitCounts(service.get(), 3, 1), std::make_pair(3, 1));
  client.kill();
  // Its tokens are freed and the callback it gave is dropped through its death recipient.
  EXPECT_EQ(waitCounts(service.get(), 0, 0), std::make_pair(0, 0));
}

}  // namespace
}  // namespace transport_test
