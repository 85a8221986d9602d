// Fault and load tests of the host transport with real processes: clients and daemons killed
// with SIGKILL in the middle of calls, hostile peers on the daemon's socket, and many clients
// at once. The daemon's own account (reliability_service.h) shows whether it returned to where
// it started.
//
// The counts are scaled for the test command; ZELD_FULL_RELIABILITY=1 runs the full ones
// (200 client kills, 20 daemon kills, 16 clients of 4 threads). Each test prints its figures.
#include <android/binder_ibinder.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "reliability_service.h"
#include "transport/socket_dir.h"

namespace reliability_test {
namespace {

using namespace std::chrono_literals;
using transport_test::call;
using transport_test::ChildProcess;
using transport_test::ScopedSocketDirectory;
using transport_test::serviceClass;
using transport_test::tokenClass;

constexpr char kInstance[] = "test.reliability.IService/default";
constexpr char kDaemonThreads[] = "8";

bool fullCounts() {
  const char* full = std::getenv("ZELD_FULL_RELIABILITY");
  return full != nullptr && std::strcmp(full, "1") == 0;
}
int scaled(int ci, int full) { return fullCounts() ? full : ci; }

// Memory that a daemon may gain over a test without it being a leak: allocator caches, pool
// threads' stacks. A leak per client or per call adds up to more than this.
constexpr int64_t kHeapSlackBytes = 512 * 1024;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under a sanitizer RSS also holds its shadow memory and quarantine, which grow with the
// addresses a run has touched; the heap check (the sanitizer's own count) is the exact one there.
constexpr int64_t kRssSlackKb = 32 * 1024;
#else
constexpr int64_t kRssSlackKb = 8 * 1024;
#endif

std::string describe(const Stats& s) {
  char text[256];
  std::snprintf(text, sizeof(text),
                "connections %d, nodes %d, proxies %d, held callbacks %d, sinks %d, fds %d, "
                "rss %lld KiB, heap %lld B, transactions %lld",
                s.connections, s.nodes, s.proxies, s.held_callbacks, s.live_sinks, s.open_fds,
                static_cast<long long>(s.rss_kb), static_cast<long long>(s.heap_bytes),
                static_cast<long long>(s.transactions));
  return text;
}

// Everything that must come back exactly once what a peer held is gone.
bool sameHoldings(const Stats& a, const Stats& b) {
  return a.connections == b.connections && a.nodes == b.nodes && a.proxies == b.proxies &&
         a.held_callbacks == b.held_callbacks && a.live_sinks == b.live_sinks &&
         a.open_fds == b.open_fds;
}

// `allowance`: what the daemon may hold on top for what is still open.
void expectMemoryNear(const Stats& before, const Stats& after, int64_t allowance = 0) {
  EXPECT_LE(after.rss_kb, before.rss_kb + kRssSlackKb + allowance / 1024)
      << describe(before) << "\n -> " << describe(after);
  if (before.heap_bytes != 0) {
    EXPECT_LE(after.heap_bytes, before.heap_bytes + kHeapSlackBytes + allowance)
        << describe(before) << "\n -> " << describe(after);
  }
}

binder_status_t echo(AIBinder* service, int32_t value, int32_t* answer) {
  ndk::ScopedAParcel reply;
  binder_status_t s = call(
      service, serviceClass(), kEcho, [&](AParcel* p) { return AParcel_writeInt32(p, value); },
      &reply);
  return s == STATUS_OK ? AParcel_readInt32(reply.get(), answer) : s;
}

bool serves(AIBinder* service) {
  int32_t answer = 0;
  return echo(service, 42, &answer) == STATUS_OK && answer == 42;
}

class ReliabilityTest : public ::testing::Test {
 protected:
  // Starts (or restarts) the daemon and looks its service up.
  void startDaemon() {
    service_ = ndk::SpAIBinder();
    daemon_.reset();
    daemon_.emplace(std::vector<std::string>{RELIABILITY_DAEMON, kInstance, kDaemonThreads});
    ASSERT_TRUE(daemon_->waitForLine("ready"));
    service_ = transport_test::waitForService(kInstance);
    ASSERT_TRUE(service_.get());
  }

  Stats stats() {
    Stats s;
    EXPECT_EQ(fetchStats(service_.get(), &s), STATUS_OK);
    return s;
  }

  // The daemon's stats once `done` holds for them (bounded: 20 s), or the last ones seen.
  Stats statsWhen(const std::function<bool(const Stats&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    Stats s = stats();
    while (!done(s) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
      s = stats();
    }
    return s;
  }

  // The daemon's stats once what it holds stays the same for a while: a connection leaves its
  // table before its descriptor closes.
  Stats settledStats() {
    Stats last = stats();
    for (int unchanged = 0, tries = 0; unchanged < 5 && tries < 500; ++tries) {
      std::this_thread::sleep_for(20ms);
      const Stats now = stats();
      unchanged = sameHoldings(now, last) ? unchanged + 1 : 0;
      last = now;
    }
    return last;
  }

  ChildProcess victim() { return ChildProcess({RELIABILITY_CLIENT, "victim", kInstance}); }

  ScopedSocketDirectory dir_;
  std::optional<ChildProcess> daemon_;
  ndk::SpAIBinder service_;
};

TEST_F(ReliabilityTest, ClientsKilledInTheMiddleOfCallsLeaveTheDaemonAsItWas) {
  const int kills = scaled(20, 200);
  startDaemon();
  // What the daemon holds with only us connected: nothing of it is still closing.
  const Stats fresh = settledStats();
  // A first few let the pool and the allocator reach their working size.
  for (int i = 0; i < 3; ++i) {
    ChildProcess warmup = victim();
    ASSERT_TRUE(warmup.waitForLine("ready"));
    std::this_thread::sleep_for(20ms);
  }
  // Their memory is the baseline once what they held is gone, however long it takes to go.
  const Stats baseline = statsWhen([&](const Stats& s) { return sameHoldings(s, fresh); });
  ASSERT_TRUE(sameHoldings(baseline, fresh)) << describe(fresh) << "\n -> " << describe(baseline);
  ASSERT_EQ(baseline.connections, 1) << describe(baseline);
  ASSERT_EQ(baseline.held_callbacks, 0) << describe(baseline);

  std::mt19937 random(12345);
  for (int i = 0; i < kills; ++i) {
    ChildProcess client = victim();
    ASSERT_TRUE(client.waitForLine("ready")) << "kill " << i;
    // Somewhere in its stream of calls, callbacks and oneway calls.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    client.kill();
    ASSERT_TRUE(serves(service_.get())) << "after kill " << i;
  }

  const Stats after = statsWhen([&](const Stats& s) { return sameHoldings(s, baseline); });
  EXPECT_TRUE(sameHoldings(after, baseline)) << describe(baseline) << "\n -> " << describe(after);
  expectMemoryNear(baseline, after);
  std::printf("kills survived: %d\nbefore: %s\nafter:  %s\n", kills, describe(baseline).c_str(),
              describe(after).c_str());
}

void onDied(void* cookie) { ++*static_cast<std::atomic<int>*>(cookie); }

TEST_F(ReliabilityTest, DaemonKilledInTheMiddleOfCallsFailsThemAllAndIsFoundAgain) {
  const int kills = scaled(3, 20);
  constexpr int kCallers = 4;
  const ndk::ScopedAIBinder_DeathRecipient recipient(AIBinder_DeathRecipient_new(onDied));
  startDaemon();
  for (int round = 0; round < kills; ++round) {
    ASSERT_TRUE(serves(service_.get())) << "round " << round;
    ndk::ScopedAParcel reply;
    ndk::SpAIBinder sink;
    ASSERT_EQ(call(service_.get(), serviceClass(), kNewSink, nullptr, &reply), STATUS_OK);
    ASSERT_EQ(AParcel_readStrongBinder(reply.get(), sink.getR()), STATUS_OK);
    // Two links on the service, one on another object of the daemon: each runs once.
    std::atomic<int> died[3] = {0, 0, 0};
    ASSERT_EQ(AIBinder_linkToDeath(service_.get(), recipient.get(), &died[0]), STATUS_OK);
    ASSERT_EQ(AIBinder_linkToDeath(service_.get(), recipient.get(), &died[1]), STATUS_OK);
    ASSERT_EQ(AIBinder_linkToDeath(sink.get(), recipient.get(), &died[2]), STATUS_OK);

    std::vector<binder_status_t> results(kCallers, STATUS_OK);
    std::vector<std::chrono::steady_clock::time_point> returned(kCallers);
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
      callers.emplace_back([&, c] {
        ndk::ScopedAParcel parked;
        results[c] = call(service_.get(), serviceClass(), kPark, nullptr, &parked);
        returned[c] = std::chrono::steady_clock::now();
      });
    }
    int32_t parked = 0;
    for (auto deadline = std::chrono::steady_clock::now() + 20s;
         parked < kCallers && std::chrono::steady_clock::now() < deadline;) {
      std::this_thread::sleep_for(5ms);
      ndk::ScopedAParcel count;
      ASSERT_EQ(call(service_.get(), serviceClass(), kParked, nullptr, &count), STATUS_OK);
      ASSERT_EQ(AParcel_readInt32(count.get(), &parked), STATUS_OK);
    }
    ASSERT_EQ(parked, kCallers);

    const auto killed = std::chrono::steady_clock::now();
    daemon_->kill();
    for (std::thread& caller : callers) caller.join();
    for (int c = 0; c < kCallers; ++c) {
      EXPECT_EQ(results[c], STATUS_DEAD_OBJECT) << "caller " << c;
      // Failed by the death itself, not by some timeout (the bound is far above any wakeup).
      EXPECT_LT(returned[c] - killed, 10s) << "caller " << c;
    }
    // Safety bound only: the notices come as the connection's end is read.
    for (auto deadline = killed + 30s; std::chrono::steady_clock::now() < deadline;) {
      if (died[0] == 1 && died[1] == 1 && died[2] == 1) break;
      std::this_thread::sleep_for(1ms);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(died[i].load(), 1) << "link " << i << " round " << round;

    const ndk::SpAIBinder dead = service_;
    startDaemon();
    EXPECT_NE(service_.get(), dead.get());
    // No second notice of the one death came while the daemon restarted.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(died[i].load(), 1) << "link " << i << " round " << round;
  }
  EXPECT_TRUE(serves(service_.get()));
  std::printf("daemon kills survived: %d (%d pending calls each)\n", kills, kCallers);
}

// One misbehaving peer's way in, many times at once.
struct HostileCase {
  const char* name;
  std::vector<uint8_t> bytes;  // sent on each connection after connecting
};

std::vector<uint8_t> frameHeader(uint32_t length, uint32_t kind) {
  std::vector<uint8_t> bytes(8);
  std::memcpy(bytes.data(), &length, 4);
  std::memcpy(bytes.data() + 4, &kind, 4);
  return bytes;
}

TEST_F(ReliabilityTest, HostilePeersLeaveOthersServedAndMemoryBounded) {
  const int peers = scaled(100, 400);
  std::vector<uint8_t> garbage(4096);
  std::mt19937 random(7);
  for (uint8_t& byte : garbage) byte = static_cast<uint8_t>(random());
  // Announces the largest frame a reader accepts, then sends little of it.
  std::vector<uint8_t> truncated = frameHeader(1024 * 1024, 1);
  truncated.resize(truncated.size() + 1000, 0xab);
  const HostileCase cases[] = {
      {"garbage", garbage},
      {"huge length", frameHeader(0xfffffff0u, 1)},
      {"truncated frame, then silence", truncated},
      {"silence", {}},
  };

  startDaemon();
  const Stats baseline = settledStats();
  for (const HostileCase& c : cases) {
    const std::string path = binder_transport::socketPathFor(
        dir_.path(), *binder_transport::encodeInstanceName(kInstance));
    std::vector<binder_base::UniqueFd> sockets;
    for (int i = 0; i < peers; ++i) {
      binder_base::UniqueFd fd = binder_transport::connectToSocket(path);
      ASSERT_TRUE(fd) << c.name;
      if (!c.bytes.empty()) {
        // Best effort: the daemon may close the socket before it has read everything.
        (void)::send(fd.get(), c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      }
      sockets.push_back(std::move(fd));
    }
    EXPECT_TRUE(serves(service_.get())) << c.name;
    // A client that arrives now is served too.
    ChildProcess client({RELIABILITY_CLIENT, "load", kInstance, "2", "50"});
    EXPECT_EQ(client.wait(), 0) << c.name;
    // An open connection costs the daemon a small, fixed amount, whatever its peer claims.
    constexpr int64_t kPerConnectionBytes = 16 * 1024;
    const Stats during = stats();
    expectMemoryNear(baseline, during, peers * kPerConnectionBytes);
    sockets.clear();
    const Stats after = statsWhen([&](const Stats& s) { return sameHoldings(s, baseline); });
    EXPECT_TRUE(sameHoldings(after, baseline))
        << c.name << ": " << describe(baseline) << "\n -> " << describe(after);
    std::printf("%s x%d: during %s\n", c.name, peers, describe(during).c_str());
  }
}

TEST_F(ReliabilityTest, ManyClientsAtOnceLoseNoCallAndKeepTheDaemonsMemoryFlat) {
  const int processes = scaled(4, 16);
  constexpr int kThreads = 4;
  const int iterations = scaled(150, 2000);
  startDaemon();
  const Stats baseline = settledStats();
  // Per iteration: an echo, a oneway record, every fourth a call answered through a callback;
  // per thread a new sink and the final wait.
  const int64_t expected = baseline.transactions + int64_t{processes} * kThreads *
                                                       (2 * iterations + (iterations + 3) / 4 + 2);

  const auto started = std::chrono::steady_clock::now();
  std::vector<ChildProcess> clients;
  for (int p = 0; p < processes; ++p) {
    clients.emplace_back(std::vector<std::string>{RELIABILITY_CLIENT, "load", kInstance,
                                                  std::to_string(kThreads),
                                                  std::to_string(iterations)});
  }
  const Stats early =
      statsWhen([&](const Stats& s) { return s.transactions >= baseline.transactions + 1000; });
  const Stats late = statsWhen([&](const Stats& s) {
    return s.transactions >= baseline.transactions + (expected - baseline.transactions) * 9 / 10;
  });
  for (size_t p = 0; p < clients.size(); ++p) EXPECT_EQ(clients[p].wait(), 0) << "client " << p;
  const auto elapsed = std::chrono::steady_clock::now() - started;

  const Stats after = statsWhen([&](const Stats& s) { return sameHoldings(s, baseline); });
  // Our own stats calls come on top.
  EXPECT_GE(after.transactions, expected);
  EXPECT_TRUE(sameHoldings(after, baseline)) << describe(baseline) << "\n -> " << describe(after);
  expectMemoryNear(early, late);
  std::printf(
      "load: %d processes x %d threads x %d iterations, %lld transactions in %lld ms\n"
      "early: %s\nlate:  %s\nafter: %s\n",
      processes, kThreads, iterations,
      static_cast<long long>(after.transactions - baseline.transactions),
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()),
      describe(early).c_str(), describe(late).c_str(), describe(after).c_str());
}

}  // namespace
}  // namespace reliability_test
