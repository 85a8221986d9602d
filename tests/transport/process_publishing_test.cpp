// Publishing and looking up across processes: a live publisher is not replaced, a stale socket
// does not block, lookups wait as the service manager of a device does, and a daemon that
// stops removes its files.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "process_fixture.h"

namespace transport_test {
namespace {

// ---- Publishing ---------------------------------------------------------------------------------

TEST_F(TransportTest, LivePublisherIsNotReplacedAndAStaleSocketDoesNotBlock) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  ndk::SpAIBinder ours = makeBinder(serviceClass(), nullptr);
  EXPECT_EQ(publishService(ours.get(), kInstance), EX_ILLEGAL_STATE);
  ChildProcess rival({TRANSPORT_TEST_DAEMON, kInstance});
  EXPECT_EQ(rival.wait(), 3) << "a second daemon took over a live name";
  EXPECT_TRUE(echoes(service.get()));

  daemon.kill();  // leaves its socket and lock file behind
  EXPECT_EQ(dir_.entries().size(), 2u);
  EXPECT_EQ(checkService(kInstance).get(), nullptr);
  ChildProcess successor = startDaemon();
  ndk::SpAIBinder again = waitForService(kInstance);
  ASSERT_TRUE(again.get());
  EXPECT_TRUE(echoes(again.get()));
}

TEST_F(TransportTest, LookupsWaitAsDocumented) {
  // waitForService waits for a daemon that has not published yet.
  ChildProcess daemon({TRANSPORT_TEST_DAEMON, kInstance});
  ndk::SpAIBinder service(AServiceManager_waitForService(kInstance));
  ASSERT_TRUE(service.get());
  EXPECT_TRUE(echoes(service.get()));
  ndk::SpAIBinder got(AServiceManager_getService(kInstance));
  EXPECT_EQ(got.get(), service.get());
  // getService gives up after its bound; checkService does not wait at all.
  EXPECT_EQ(AServiceManager_getService("test.transport.INobody/default"), nullptr);
  EXPECT_EQ(AServiceManager_checkService("test.transport.INobody/default"), nullptr);
  EXPECT_FALSE(AServiceManager_isDeclared("test.transport.INobody/default"));
  EXPECT_TRUE(AServiceManager_isDeclared(kInstance));
}

TEST_F(TransportTest, DaemonThatExitsRemovesItsSocket) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  EXPECT_EQ(dir_.entries().size(), 2u);
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(service.get(), serviceClass(), kExit, nullptr, &reply, FLAG_ONEWAY), STATUS_OK);
  EXPECT_EQ(daemon.wait(), 0);
  EXPECT_TRUE(dir_.entries().empty());
  EXPECT_EQ(checkService(kInstance).get(), nullptr);
}

TEST_F(TransportTest, InstanceNamesStayInsideTheSocketDirectory) {
  const std::string name = "../../escape/../" + std::string(".hidden/x");
  ChildProcess daemon = startDaemon(name);
  ndk::SpAIBinder service = waitForService(name.c_str());
  ASSERT_TRUE(service.get());
  EXPECT_TRUE(echoes(service.get()));
  const std::vector<std::string> entries = dir_.entries();
  ASSERT_EQ(entries.size(), 2u);
  for (const std::string& entry : entries) EXPECT_EQ(entry.find('/'), std::string::npos);
  struct stat st {};
  EXPECT_NE(::lstat((dir_.path() + "/../escape").c_str(), &st), 0);
}

// ---- The service manager as a device's ---------------------------------------------------------

TEST_F(TransportTest, PublishedButNotServingIsNotFoundAtOnce) {
  // The daemon publishes, then starts its pool only when told to. checkService promises no
  // wait: it answers null rather than block on the daemon's socket.
  ChildProcess daemon = startDaemon(kInstance, 4, {"--serve-on-sigusr1"});
  EXPECT_EQ(checkService(kInstance).get(), nullptr);
  ASSERT_EQ(::kill(daemon.pid(), SIGUSR1), 0);
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  EXPECT_TRUE(echoes(service.get()));
  EXPECT_EQ(checkService(kInstance).get(), service.get());
}

TEST_F(TransportTest, DaemonEndedBySigtermOrSigintRemovesItsFiles) {
  for (int signal : {SIGTERM, SIGINT}) {
    ChildProcess daemon = startDaemon();
    ndk::SpAIBinder service = waitForService(kInstance);
    ASSERT_TRUE(service.get());
    EXPECT_EQ(dir_.entries().size(), 2u);
    ASSERT_EQ(::kill(daemon.pid(), signal), 0);
    EXPECT_EQ(daemon.wait(), -1) << "the daemon must still die of the signal";
    EXPECT_TRUE(dir_.entries().empty()) << "signal " << signal;
  }
}

TEST_F(TransportTest, ClientWaitsForADeclaredInstanceBeforeItsDaemonStarts) {
  const std::string manifest = dir_.path() + "-manifest";
  {
    std::ofstream file(manifest);
    file << "# instances of this test\n" << kInstance << "\n";
  }
  ASSERT_EQ(setenv("BINDER_HOST_MANIFEST", manifest.c_str(), 1), 0);
  // The usual client: ask whether the instance is declared, then wait for it.
  EXPECT_TRUE(AServiceManager_isDeclared(kInstance));
  EXPECT_FALSE(AServiceManager_isDeclared(kSecondInstance));
  std::optional<ChildProcess> daemon;
  std::thread starter([&daemon] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    daemon.emplace(std::vector<std::string>{TRANSPORT_TEST_DAEMON, kInstance});
  });
  ndk::SpAIBinder service(AServiceManager_waitForService(kInstance));
  starter.join();
  ASSERT_TRUE(service.get());
  EXPECT_TRUE(echoes(service.get()));
  unsetenv("BINDER_HOST_MANIFEST");
  std::remove(manifest.c_str());
}

}  // namespace
}  // namespace transport_test
