// Calls across processes: arguments and replies, several callers on one connection, calls run
// on several of the daemon's pool threads at once, the caller's identity, and the size limit
// of a transaction.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "process_fixture.h"

namespace transport_test {
namespace {

// ---- A call and its reply -------------------------------------------------------------------

TEST_F(TransportTest, CallsCarryArgumentsAndRepliesAcross) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  EXPECT_TRUE(AIBinder_isRemote(service.get()));
  EXPECT_TRUE(AIBinder_isAlive(service.get()));
  EXPECT_EQ(AIBinder_ping(service.get()), STATUS_OK);
  struct Case {
    int32_t value;
    std::string text;
  } const cases[] = {
      {0, ""},
      {-1, "hello"},
      {INT32_MAX, std::string(100000, 'x')},
      {42,
       "\xc3\xbcnic\xc3\xb8"
       "de"},
  };
  for (const Case& c : cases) {
    int32_t value = 0;
    std::string text;
    ASSERT_EQ(echo(service.get(), c.value, c.text, &value, &text), STATUS_OK);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(text, c.text);
  }
  ndk::ScopedAParcel reply;
  EXPECT_EQ(call(service.get(), serviceClass(), 0x00ffffff, nullptr, &reply),
            STATUS_UNKNOWN_TRANSACTION);
}

// ---- Concurrent calls -----------------------------------------------------------------------

TEST_F(TransportTest, ConcurrentCallersShareOneConnection) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  std::atomic<int> failures{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&, t]() {
      for (int i = 0; i < 100; ++i) {
        int32_t value = 0;
        std::string text;
        const std::string sent = std::to_string(t) + ":" + std::to_string(i);
        if (echo(service.get(), t * 1000 + i, sent, &value, &text) != STATUS_OK ||
            value != t * 1000 + i || text != sent) {
          ++failures;
        }
        if (binderCall(service.get(), kNewToken, 1).size() != 1) ++failures;
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(waitCounts(service.get(), 0, 0), std::make_pair(0, 0));
}

TEST_F(TransportTest, IncomingCallsRunOnSeveralPoolThreadsAtOnce) {
  constexpr int kCallers = 4;
  ChildProcess daemon = startDaemon(kInstance, kCallers);
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  std::atomic<int> met{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; ++t) {
    callers.emplace_back([&]() {
      ndk::ScopedAParcel reply;
      int32_t result = 0;
      if (call(
              service.get(), serviceClass(), kRendezvous,
              [](AParcel* in) { return AParcel_writeInt32(in, kCallers); }, &reply) == STATUS_OK &&
          AParcel_readInt32(reply.get(), &result) == STATUS_OK && result == 1) {
        ++met;
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(met.load(), kCallers) << "the daemon did not run the calls at the same time";
}

// ---- Caller identity ----------------------------------------------------------------------------

TEST_F(TransportTest, CallerIdentityIsWhatTheKernelReports) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(service.get(), serviceClass(), kCallerIdentity, nullptr, &reply), STATUS_OK);
  int32_t uid = -1, pid = -1, daemon_pid = -1;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &uid), STATUS_OK);
  ASSERT_EQ(AParcel_readInt32(reply.get(), &pid), STATUS_OK);
  ASSERT_EQ(AParcel_readInt32(reply.get(), &daemon_pid), STATUS_OK);
  EXPECT_EQ(static_cast<uid_t>(uid), ::getuid());
  EXPECT_EQ(pid, ::getpid());
  EXPECT_EQ(daemon_pid, daemon.pid());
  // Outside any incoming call, this process itself.
  EXPECT_EQ(AIBinder_getCallingPid(), ::getpid());
}

// ---- Limits ------------------------------------------------------------------------------------

int32_t transactionCount(AIBinder* service) {
  ndk::ScopedAParcel reply;
  int32_t count = -1;
  if (call(service, serviceClass(), kTransactionCount, nullptr, &reply) == STATUS_OK) {
    AParcel_readInt32(reply.get(), &count);
  }
  return count;
}

TEST_F(TransportTest, TransactionsBeyondTheBufferFailAtTheSender) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  struct Case {
    size_t data_size;
    binder_status_t expected;
  } const cases[] = {
      {kMaxParcelData, STATUS_OK},
      {kMaxParcelData + 4, STATUS_FAILED_TRANSACTION},
      {4 * kMaxParcelData, STATUS_FAILED_TRANSACTION},
  };
  for (const Case& c : cases) {
    const int32_t before = transactionCount(service.get());
    ndk::ScopedAParcel reply;
    const binder_status_t status = call(
        service.get(), serviceClass(), kTransactionCount,
        [&](AParcel* in) {
          // Fill the request to exactly data_size bytes with one byte array.
          const size_t used = static_cast<size_t>(AParcel_getDataSize(in)) + 4;
          const std::vector<int8_t> fill(c.data_size - used, 1);
          return AParcel_writeByteArray(in, fill.data(), static_cast<int32_t>(fill.size()));
        },
        &reply);
    EXPECT_EQ(status, c.expected) << c.data_size;
    const int32_t sent = c.expected == STATUS_OK ? 1 : 0;
    EXPECT_EQ(transactionCount(service.get()), before + sent + 1) << "refused, yet sent";
  }
  // The same limit on the way back; the connection stays usable.
  for (int32_t size : {1000, static_cast<int32_t>(kMaxParcelData)}) {
    ndk::ScopedAParcel reply;
    const binder_status_t status = call(
        service.get(), serviceClass(), kBigReply,
        [&](AParcel* in) { return AParcel_writeInt32(in, size); }, &reply);
    EXPECT_EQ(status, size == 1000 ? STATUS_OK : STATUS_FAILED_TRANSACTION) << size;
    EXPECT_TRUE(echoes(service.get()));
  }
}

}  // namespace
}  // namespace transport_test
