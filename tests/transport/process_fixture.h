// The fixture of the multi-process transport tests (process_*_test.cpp): this process is a
// client that never starts a thread pool, talking to daemon helpers (test_daemon.cpp) that it
// starts as child processes, each test in a socket directory of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <android/binder_manager.h>

#include "child_process.h"
#include "test_service.h"

namespace transport_test {

inline constexpr size_t kMaxParcelData = 1024 * 1024 - 8 * 1024;
inline constexpr char kInstance[] = "test.transport.IEchoService/default";
// Published by the same daemon as kInstance, with an object of its own (kExtraService 0).
inline constexpr char kSecondInstance[] = "test.transport.IEchoService/second";

class TransportTest : public ::testing::Test {
 protected:
  ChildProcess startDaemon(const std::string& instance = kInstance, int max_threads = 4,
                           const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv = {TRANSPORT_TEST_DAEMON, instance, std::to_string(max_threads)};
    argv.insert(argv.end(), extra.begin(), extra.end());
    ChildProcess daemon(argv);
    EXPECT_TRUE(daemon.waitForLine("ready")) << "daemon did not start";
    return daemon;
  }
  ChildProcess startTwoInstanceDaemon() { return startDaemon(kInstance, 4, {kSecondInstance}); }

  // The daemon's second service, as the first one hands it out.
  static ndk::SpAIBinder extraService(AIBinder* service) {
    ndk::ScopedAParcel reply;
    ndk::SpAIBinder extra;
    if (call(
            service, serviceClass(), kExtraService,
            [](AParcel* in) { return AParcel_writeInt32(in, 0); }, &reply) == STATUS_OK) {
      AParcel_readStrongBinder(reply.get(), extra.getR());
    }
    return extra;
  }

  static binder_status_t echo(AIBinder* service, int32_t value, const std::string& text,
                              int32_t* value_out, std::string* text_out) {
    ndk::ScopedAParcel reply;
    binder_status_t status = call(
        service, serviceClass(), kEcho,
        [&](AParcel* in) {
          binder_status_t s = AParcel_writeInt32(in, value);
          return s != STATUS_OK
                     ? s
                     : AParcel_writeString(in, text.data(), static_cast<int32_t>(text.size()));
        },
        &reply);
    if (status != STATUS_OK) return status;
    if (status = AParcel_readInt32(reply.get(), value_out); status != STATUS_OK) return status;
    return readString(reply.get(), text_out);
  }

  static bool echoes(AIBinder* service) {
    int32_t value = 0;
    std::string text;
    return echo(service, 17, "still here", &value, &text) == STATUS_OK && value == 17 &&
           text == "still here";
  }

  static std::vector<ndk::SpAIBinder> binderCall(AIBinder* service, ServiceCode code, int count) {
    ndk::ScopedAParcel reply;
    std::vector<ndk::SpAIBinder> binders;
    if (call(service, serviceClass(), code, nullptr, &reply) != STATUS_OK) return binders;
    for (int i = 0; i < count; ++i) {
      ndk::SpAIBinder binder;
      if (AParcel_readStrongBinder(reply.get(), binder.getR()) != STATUS_OK) return {};
      binders.push_back(std::move(binder));
    }
    return binders;
  }

  // Asks the daemon to wait until it has `tokens` live tokens and holds `held` callbacks.
  static std::pair<int32_t, int32_t> waitCounts(AIBinder* service, int32_t tokens, int32_t held) {
    ndk::ScopedAParcel reply;
    std::pair<int32_t, int32_t> counts{-1, -1};
    const binder_status_t status = call(
        service, serviceClass(), kWaitCounts,
        [&](AParcel* in) {
          binder_status_t s = AParcel_writeInt32(in, tokens);
          return s != STATUS_OK ? s : AParcel_writeInt32(in, held);
        },
        &reply);
    if (status != STATUS_OK) return counts;
    AParcel_readInt32(reply.get(), &counts.first);
    AParcel_readInt32(reply.get(), &counts.second);
    return counts;
  }

  // Sends kRecord(0), kRecord(1), ... kRecord(count - 1) oneway, each of them accepted; the one
  // numbered `held` (if any) holds until kReleaseRecords.
  static void sendRecords(AIBinder* service, int32_t count, int32_t held = -1) {
    for (int32_t i = 0; i < count; ++i) {
      ndk::ScopedAParcel reply;
      ASSERT_EQ(call(
                    service, serviceClass(), kRecord,
                    [&](AParcel* in) {
                      binder_status_t s = AParcel_writeInt32(in, i);
                      return s != STATUS_OK || i != held ? s : AParcel_writeInt32(in, 1);
                    },
                    &reply, FLAG_ONEWAY),
                STATUS_OK);
    }
  }

  // kWaitRecords(count): the overlaps the daemon saw and the records it has.
  static void waitRecords(AIBinder* service, int32_t count, int32_t* overlaps,
                          std::vector<int32_t>* records) {
    ndk::ScopedAParcel reply;
    ASSERT_EQ(call(
                  service, serviceClass(), kWaitRecords,
                  [&](AParcel* in) { return AParcel_writeInt32(in, count); }, &reply),
              STATUS_OK);
    ASSERT_EQ(AParcel_readInt32(reply.get(), overlaps), STATUS_OK);
    ASSERT_EQ(readInt32Vector(reply.get(), records), STATUS_OK);
  }

  // Sends `binder` with kReturnBinder; gives what came back and how the daemon saw it.
  static ndk::SpAIBinder roundTrip(AIBinder* service, AIBinder* binder, int32_t* seen_remote) {
    ndk::ScopedAParcel reply;
    ndk::SpAIBinder back;
    if (call(
            service, serviceClass(), kReturnBinder,
            [&](AParcel* in) { return AParcel_writeStrongBinder(in, binder); },
            &reply) != STATUS_OK ||
        AParcel_readStrongBinder(reply.get(), back.getR()) != STATUS_OK ||
        AParcel_readInt32(reply.get(), seen_remote) != STATUS_OK) {
      *seen_remote = -2;
    }
    return back;
  }

  ScopedSocketDirectory dir_;
};

// kCallBack on `service`: it calls `callback`'s kOnCall(depth) and answers what that answered.
inline binder_status_t callBackThrough(AIBinder* service, AIBinder* callback, int32_t depth,
                                       ndk::ScopedAParcel* reply) {
  return call(
      service, serviceClass(), kCallBack,
      [&](AParcel* in) {
        binder_status_t s = AParcel_writeStrongBinder(in, callback);
        return s != STATUS_OK ? s : AParcel_writeInt32(in, depth);
      },
      reply);
}

// A callback that records where and from whom each kOnCall came and, for a depth above 0, calls
// the daemon's kCallBack again from inside it: one level deeper each time.
class RecursingCallback : public LocalObject {
 public:
  struct Log {
    std::mutex mu;
    std::vector<std::thread::id> threads;
    std::vector<pid_t> calling_pids;
    std::vector<uid_t> calling_uids;
  };
  RecursingCallback(AIBinder* service, Log* log) : service_(service), log_(log) {}

  binder_status_t onTransact(AIBinder* self, transaction_code_t code, const AParcel* in,
                             AParcel* out) override {
    if (code != kOnCall) return STATUS_UNKNOWN_TRANSACTION;
    {
      std::lock_guard<std::mutex> lock(log_->mu);
      log_->threads.push_back(std::this_thread::get_id());
      log_->calling_pids.push_back(AIBinder_getCallingPid());
      log_->calling_uids.push_back(AIBinder_getCallingUid());
    }
    int32_t depth = 0;
    if (binder_status_t s = AParcel_readInt32(in, &depth); s != STATUS_OK) return s;
    if (depth == 0) return AParcel_writeInt32(out, 0);
    // Call the daemon again from inside its call to us: one level deeper.
    ndk::ScopedAParcel reply;
    binder_status_t s = callBackThrough(service_, self, depth - 1, &reply);
    if (s != STATUS_OK) return s;
    int32_t inner = 0;
    if (s = AParcel_readInt32(reply.get(), &inner); s != STATUS_OK) return s;
    return AParcel_writeInt32(out, inner + 1);
  }

 private:
  AIBinder* service_;
  Log* log_;
};

// Calls kCallBack with a RecursingCallback `depth` levels deep and checks that every level ran
// on this thread, called by `daemon_pid` with our uid.
inline void expectCallbacksNestedOnThisThread(AIBinder* service, int32_t depth, pid_t daemon_pid) {
  RecursingCallback::Log log;
  ndk::SpAIBinder callback =
      makeBinder(callbackClass(), std::make_unique<RecursingCallback>(service, &log));
  ndk::ScopedAParcel reply;
  ASSERT_EQ(callBackThrough(service, callback.get(), depth, &reply), STATUS_OK)
      << "depth " << depth;
  int32_t result = -1;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &result), STATUS_OK);
  EXPECT_EQ(result, depth);
  ASSERT_EQ(log.threads.size(), static_cast<size_t>(depth + 1));
  for (size_t i = 0; i < log.threads.size(); ++i) {
    EXPECT_EQ(log.threads[i], std::this_thread::get_id()) << "level " << i;
    EXPECT_EQ(log.calling_pids[i], daemon_pid) << "level " << i;
    EXPECT_EQ(log.calling_uids[i], ::getuid()) << "level " << i;
  }
}

}  // namespace transport_test
