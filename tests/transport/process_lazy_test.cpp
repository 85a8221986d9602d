// Lazy services across processes: the daemon (test_lazy_daemon.cpp) hears when it gains its
// first client and loses its last one, withdraws its service when nobody holds it, and is found
// again by the next client once something starts it again (here, the test).

#include <gtest/gtest.h>

#include <android/binder_manager.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "process_fixture.h"

namespace transport_test {
namespace {

constexpr char kLazyInstance[] = "test.transport.IEchoService/lazy";
constexpr auto kSafetyWait = std::chrono::seconds(30);

class LazyServiceTest : public TransportTest {
 protected:
  // The test is the daemon's supervisor: it starts it, and starts it again once it exited.
  ChildProcess startLazyDaemon(const char* mode) {
    ChildProcess daemon({TRANSPORT_TEST_LAZY_DAEMON, kLazyInstance, mode});
    EXPECT_TRUE(daemon.waitForLine("ready")) << "lazy daemon did not start";
    return daemon;
  }
  bool socketPublished() const {
    const std::vector<std::string> files = dir_.entries();
    return std::any_of(files.begin(), files.end(), [](const std::string& file) {
      return file.size() > 5 && file.compare(file.size() - 5, 5, ".sock") == 0;
    });
  }
};

// What a notification hands this process, kept until asked for.
struct Notified {
  std::mutex mu;
  std::condition_variable changed;
  std::vector<ndk::SpAIBinder> binders;

  static void onRegister(const char*, AIBinder* registered, void* cookie) {
    auto* self = static_cast<Notified*>(cookie);
    std::lock_guard<std::mutex> lock(self->mu);
    self->binders.emplace_back(registered);  // ours to own
    self->changed.notify_all();
  }
  AIBinder* first() {
    std::unique_lock<std::mutex> lock(mu);
    changed.wait_for(lock, kSafetyWait, [&] { return !binders.empty(); });
    return binders.empty() ? nullptr : binders.front().get();
  }
};

TEST_F(LazyServiceTest, AClientComesAndGoesTheDaemonExitsAndTheNextClientFindsItAgain) {
  ChildProcess daemon = startLazyDaemon("exit");
  {
    ndk::SpAIBinder service(AServiceManager_waitForService(kLazyInstance));
    ASSERT_NE(service.get(), nullptr);
    ASSERT_TRUE(daemon.waitForLine("active 1"));
    EXPECT_TRUE(echoes(service.get()));
    // A notification of it hands over the same proxy, as its own reference.
    Notified notified;
    AServiceManager_NotificationRegistration* registration =
        AServiceManager_registerForServiceNotifications(kLazyInstance, Notified::onRegister,
                                                        &notified);
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(notified.first(), service.get());
    AServiceManager_NotificationRegistration_delete(registration);
  }  // the last reference in this process goes: the daemon's last client
  ASSERT_TRUE(daemon.waitForLine("active 0"));
  EXPECT_EQ(daemon.wait(), 0);  // withdrawn, then exited as a device's lazy service does
  EXPECT_FALSE(socketPublished());
  EXPECT_EQ(AServiceManager_checkService(kLazyInstance), nullptr);

  // The next client waits; the supervisor starts the daemon again; the client finds it.
  ndk::SpAIBinder found;
  std::thread client([&] { found.set(AServiceManager_waitForService(kLazyInstance)); });
  ChildProcess restarted({TRANSPORT_TEST_LAZY_DAEMON, kLazyInstance, "exit"});
  // The waiting client may reach the daemon before its main thread says "ready".
  EXPECT_TRUE(restarted.waitForLinesInAnyOrder({"ready", "active 1"}));
  client.join();
  ASSERT_NE(found.get(), nullptr);
  EXPECT_TRUE(echoes(found.get()));
}

TEST_F(LazyServiceTest, AClientKilledWhileHoldingTheServiceIsAClientGone) {
  ChildProcess daemon = startLazyDaemon("exit");
  ChildProcess client({TRANSPORT_TEST_CLIENT, kLazyInstance, "0"});
  ASSERT_TRUE(client.waitForLine("ready"));
  ASSERT_TRUE(daemon.waitForLine("active 1"));
  client.kill();
  ASSERT_TRUE(daemon.waitForLine("active 0"));
  EXPECT_EQ(daemon.wait(), 0);
  EXPECT_FALSE(socketPublished());
}

TEST_F(LazyServiceTest, TryUnregisterFailsWhileHeldAndTheDaemonMayPublishAgainInsteadOfExiting) {
  ChildProcess daemon = startLazyDaemon("keep");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      ndk::SpAIBinder service(AServiceManager_waitForService(kLazyInstance));
      ASSERT_NE(service.get(), nullptr);
      ASSERT_TRUE(daemon.waitForLine("active 1"));
      // This process holds it: it cannot be withdrawn.
      ndk::ScopedAParcel reply;
      ASSERT_EQ(call(service.get(), serviceClass(), kTryUnregister, nullptr, &reply), STATUS_OK);
      int32_t unregistered = -1;
      ASSERT_EQ(AParcel_readInt32(reply.get(), &unregistered), STATUS_OK);
      EXPECT_EQ(unregistered, 0);
    }
    ASSERT_TRUE(daemon.waitForLine("active 0"));
    ASSERT_TRUE(daemon.waitForLine("unregistered 1"));
    ASSERT_TRUE(daemon.waitForLine("reregistered"));
    EXPECT_TRUE(socketPublished());
  }
  ndk::SpAIBinder again(AServiceManager_checkService(kLazyInstance));
  ASSERT_NE(again.get(), nullptr);
  EXPECT_TRUE(echoes(again.get()));
}

TEST_F(LazyServiceTest, APersistingDaemonHearsNothingUntilPersistEnds) {
  ChildProcess daemon = startLazyDaemon("persist");
  {
    ndk::SpAIBinder service(AServiceManager_waitForService(kLazyInstance));
    ASSERT_NE(service.get(), nullptr);
    EXPECT_TRUE(echoes(service.get()));
  }  // no clients: it persists, and its callback is not called
  ndk::SpAIBinder service(AServiceManager_waitForService(kLazyInstance));
  ASSERT_NE(service.get(), nullptr);
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(service.get(), serviceClass(), kPersistOff, nullptr, &reply), STATUS_OK);
  // Each change came in stream order before that call: had any reached the callback, its line
  // would come first.
  ASSERT_TRUE(daemon.waitForLine("persist off"));
  ASSERT_TRUE(daemon.waitForLine("active 1"));  // as it stands now: held by this process
  service.set(nullptr);
  ASSERT_TRUE(daemon.waitForLine("active 0"));
  EXPECT_EQ(daemon.wait(), 0);
}

}  // namespace
}  // namespace transport_test
