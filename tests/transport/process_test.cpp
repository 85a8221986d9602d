// Multi-process tests: this process is a client that never starts a thread pool, talking to
// daemon helpers (test_daemon.cpp) in child processes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <android/binder_host.h>
#include <android/binder_manager.h>
#include <fcntl.h>

#include "child_process.h"
#include "test_service.h"

namespace transport_test {
namespace {

// 1,040,384 bytes, a multiple of four. The limit test takes it as the largest request data that is
// still accepted, so a request of exactly this size must pass and one four bytes longer must fail.
constexpr size_t kMaxParcelData = 1024 * 1024 - 8 * 1024;
constexpr char kInstance[] = "test.transport.IEchoService/default";
// Published by the same daemon as kInstance, with an object of its own (kExtraService 0).
constexpr char kSecondInstance[] = "test.transport.IEchoService/second";

// Shared ground of the tests here: starts daemons in child processes and wraps the service's calls
// in static helpers. The helpers report trouble through a value that no healthy answer has, such
// as an empty vector, a null binder, -1 or -2, so a test's ordinary comparison also catches a call
// that failed. The helpers that return void use fatal assertions instead and are called inside
// ASSERT_NO_FATAL_FAILURE, because a fatal assertion only leaves the function it stands in.
class TransportTest : public ::testing::Test {
 protected:
  // Returns once the child has printed "ready", so a test that looks the instance up next does not
  // race the daemon's start. A test that needs that race, or expects the child to give up, builds
  // a ChildProcess itself.
  ChildProcess startDaemon(const std::string& instance = kInstance, int max_threads = 4,
                           const std::vector<std::string>& extra = {}) {
    // The order is positional: program, instance, thread count, then the extras. With the defaults
    // and one extra "--poll" the child gets the instance, "4", "--poll".
    std::vector<std::string> argv = {TRANSPORT_TEST_DAEMON, instance, std::to_string(max_threads)};
    argv.insert(argv.end(), extra.begin(), extra.end());
    ChildProcess daemon(argv);
    // A non-fatal check, since the ASSERT macros need a function that returns void. After a failed
    // start the test goes on and stops at its own check of the service.
    EXPECT_TRUE(daemon.waitForLine("ready")) << "daemon did not start";
    return daemon;
  }
  // The second instance name is simply an extra argument after the thread count, so both names
  // belong to one process.
  ChildProcess startTwoInstanceDaemon() { return startDaemon(kInstance, 4, {kSecondInstance}); }

  // The daemon's second service, as the first one hands it out.
  static ndk::SpAIBinder extraService(AIBinder* service) {
    ndk::ScopedAParcel reply;
    ndk::SpAIBinder extra;
    // The request is the index 0. If the call fails, or the reply holds no binder, `extra` stays
    // null and the caller's comparison with a real proxy fails.
    if (call(
            service, serviceClass(), kExtraService,
            [](AParcel* in) { return AParcel_writeInt32(in, 0); }, &reply) == STATUS_OK) {
      // getR() lets the parcel write straight into `extra`, which then owns the reference it was
      // given and drops it when it goes.
      AParcel_readStrongBinder(reply.get(), extra.getR());
    }
    return extra;
  }

  // Sends a number and a string and reads both back in the same order. The first status that is
  // not STATUS_OK is returned, so the outputs mean something only when the result is STATUS_OK; a
  // dead daemon shows up here as STATUS_DEAD_OBJECT.
  static binder_status_t echo(AIBinder* service, int32_t value, const std::string& text,
                              int32_t* value_out, std::string* text_out) {
    ndk::ScopedAParcel reply;
    binder_status_t status = call(
        service, serviceClass(), kEcho,
        [&](AParcel* in) {
          binder_status_t s = AParcel_writeInt32(in, value);
          // The length is passed explicitly, so an empty text goes out as a string of length 0 and
          // not as a null string.
          return s != STATUS_OK
                     ? s
                     : AParcel_writeString(in, text.data(), static_cast<int32_t>(text.size()));
        },
        &reply);
    if (status != STATUS_OK) return status;
    if (status = AParcel_readInt32(reply.get(), value_out); status != STATUS_OK) return status;
    return readString(reply.get(), text_out);
  }

  // The quick check that a connection still works: true only if the call succeeded and both values
  // came back unchanged. Tests use it after a refusal, a death or a burst to show that service
  // goes on.
  static bool echoes(AIBinder* service) {
    int32_t value = 0;
    std::string text;
    return echo(service, 17, "still here", &value, &text) == STATUS_OK && value == 17 &&
           text == "still here";
  }

  // For codes that take no arguments and answer with binders. The result has either exactly
  // `count` elements or none, so callers check size() before they index it.
  static std::vector<ndk::SpAIBinder> binderCall(AIBinder* service, ServiceCode code, int count) {
    ndk::ScopedAParcel reply;
    std::vector<ndk::SpAIBinder> binders;
    if (call(service, serviceClass(), code, nullptr, &reply) != STATUS_OK) return binders;
    for (int i = 0; i < count; ++i) {
      ndk::SpAIBinder binder;
      // A read that fails part way gives an empty vector, and the binders read so far are released
      // with the local one. A null binder that reads well is kept as an element.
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
    // A fresh parcel for each call. With the default `held` of -1 no record holds, since `i`
    // starts at 0, and a count of 0 sends nothing.
    for (int32_t i = 0; i < count; ++i) {
      ndk::ScopedAParcel reply;
      ASSERT_EQ(call(
                    service, serviceClass(), kRecord,
                    [&](AParcel* in) {
                      binder_status_t s = AParcel_writeInt32(in, i);
                      // The condition covers both tests: on an error, or for a record that is not
                      // the held one, `s` is returned as it is. Only the held record gets a second
                      // integer, 1. With held = 1500, record 1499 carries {1499} and record 1500
                      // carries {1500, 1}.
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
    // A count of 0 asks for no wait, which is how the poll loop test uses it. The overlaps come
    // first in the reply, then the vector.
    ASSERT_EQ(call(
                  service, serviceClass(), kWaitRecords,
                  [&](AParcel* in) { return AParcel_writeInt32(in, count); }, &reply),
              STATUS_OK);
    ASSERT_EQ(AParcel_readInt32(reply.get(), overlaps), STATUS_OK);
    ASSERT_EQ(readInt32Vector(reply.get(), records), STATUS_OK);
  }

  // Sends `binder` with kReturnBinder; gives what came back and how the daemon saw it.
  static ndk::SpAIBinder roundTrip(AIBinder* service, AIBinder* binder, int32_t* seen_remote) {
    // The answer `seen_remote` is the daemon's view of the binder: 1 for a proxy, 0 for an object
    // of its own, -1 for null. The returned binder is this process's view of what came back, so
    // one call checks both directions.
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

  // Holds the daemons' socket and lock files. As a member of the fixture it outlives the locals of
  // a test's body, so the directory is still there while the child processes of a test are being
  // ended.
  ScopedSocketDirectory dir_;
};

// kCallBack on `service`: it calls `callback`'s kOnCall(depth) and answers what that answered.
binder_status_t callBackThrough(AIBinder* service, AIBinder* callback, int32_t depth,
                                ndk::ScopedAParcel* reply) {
  // The binder goes first and the depth second. Both the tests and RecursingCallback come through
  // here, the latter from inside a callback, so the request has one layout at each level of
  // nesting.
  return call(
      service, serviceClass(), kCallBack,
      [&](AParcel* in) {
        binder_status_t s = AParcel_writeStrongBinder(in, callback);
        return s != STATUS_OK ? s : AParcel_writeInt32(in, depth);
      },
      reply);
}

// Sockets this process has open.
size_t openSockets() {
  // Each entry under /proc/self/fd is a link whose target names what the descriptor is; a socket's
  // begins with "socket:". Callers compare two counts, so sockets that were open beforehand do not
  // matter.
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // The overload with an error code does not throw, so a descriptor that another thread closes
    // between the listing and this line is skipped and does not end the test.
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (!error && target.string().rfind("socket:", 0) == 0) ++count;
  }
  return count;
}

// ---- A call and its reply -------------------------------------------------------------------

TEST_F(TransportTest, CallsCarryArgumentsAndRepliesAcross) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  EXPECT_TRUE(AIBinder_isRemote(service.get()));
  EXPECT_TRUE(AIBinder_isAlive(service.get()));
  EXPECT_EQ(AIBinder_ping(service.get()), STATUS_OK);
  // The cases cover an empty string, a negative number, the largest int32 with 100000 bytes of
  // text, and text outside ASCII. That last literal is split in two because a hex escape takes in
  // all hex digits that follow: written in one piece, the "de" would become part of the escape.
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
  // 0x00ffffff is the highest code Binder leaves to user transactions. The daemon has no handler
  // for it, and its refusal must reach the caller as this status.
  EXPECT_EQ(call(service.get(), serviceClass(), 0x00ffffff, nullptr, &reply),
            STATUS_UNKNOWN_TRANSACTION);
}

// ---- file descriptors -----------------------------------------------------------------------

// A pipe whose ends close with the test.
struct Pipe {
  // Opened close-on-exec, so a child process started while the pipe exists does not inherit the
  // write end. An inherited one would keep the pipe open and a reader here would not see its end.
  // The check is non-fatal because a constructor cannot use ASSERT.
  Pipe() {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    read_end.set(ends[0]);
    write_end.set(ends[1]);
  }
  ndk::ScopedFileDescriptor read_end;
  ndk::ScopedFileDescriptor write_end;
};

TEST_F(TransportTest, DescriptorsTravelBothWaysAndADumpWritesIntoTheCallersDescriptor) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  const std::string daemon_pid = std::to_string(daemon.pid());
  // Taken once the service has been found, so the connection's own descriptors are part of the
  // count and whatever is left over at the end belongs to the calls.
  const int before = openDescriptorCount();
  // Three rounds make a small leak add up: one descriptor lost per round would leave the final
  // count three too high.
  for (int round = 0; round < 3; ++round) {
    {
      // Ours goes to the daemon, which writes into it; its own comes back and we read it.
      Pipe pipe;
      ndk::ScopedAParcel reply;
      ASSERT_EQ(call(
                    service.get(), serviceClass(), kUseDescriptor,
                    [&](AParcel* in) {
                      binder_status_t s =
                          AParcel_writeParcelFileDescriptor(in, pipe.write_end.get());
                      return s != STATUS_OK ? s : AParcel_writeString(in, "to daemon", 9);
                    },
                    &reply),
                STATUS_OK);
      EXPECT_GE(fcntl(pipe.write_end.get(), F_GETFD), 0) << "the writer keeps its descriptor";
      pipe.write_end.set(-1);  // the daemon's duplicate is closed too: the pipe ends
      EXPECT_EQ(readAll(pipe.read_end.get()), "to daemon");
      ndk::ScopedFileDescriptor received;
      // The caller owns a descriptor read from a parcel, hence the scoped holder. Were it left
      // open, the count after the rounds would differ.
      ASSERT_EQ(AParcel_readParcelFileDescriptor(reply.get(), received.getR()), STATUS_OK);
      EXPECT_GE(fcntl(received.get(), F_GETFD) & FD_CLOEXEC, 1) << "received close-on-exec";
      EXPECT_EQ(readAll(received.get()), "from " + daemon_pid);
    }
    {
      Pipe pipe;
      const char* args[] = {"--all", "-v"};
      // The dump goes into our descriptor and not into a reply. The daemon's pid in the text shows
      // that the dump ran over there, and the two arguments show that they arrived in order.
      ASSERT_EQ(AIBinder_dump(service.get(), pipe.write_end.get(), args, 2), STATUS_OK);
      pipe.write_end.set(-1);
      EXPECT_EQ(readAll(pipe.read_end.get()), "dump of " + daemon_pid + " --all -v");
    }
  }
  EXPECT_EQ(openDescriptorCount(), before) << "a descriptor of a call stayed open";
  // The daemon kept none of them either (its reply parcels and requests are gone).
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(service.get(), serviceClass(), kOpenDescriptors, nullptr, &reply), STATUS_OK);
  int32_t daemon_open = 0;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &daemon_open), STATUS_OK);
  ASSERT_EQ(call(service.get(), serviceClass(), kOpenDescriptors, nullptr, &reply), STATUS_OK);
  int32_t daemon_open_again = 0;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &daemon_open_again), STATUS_OK);
  EXPECT_EQ(daemon_open, daemon_open_again);
}

// Tries the limit itself and then one more. The call at the limit has to work, so that the refusal
// of the next one can only be due to the number of descriptors.
TEST_F(TransportTest, ARequestWithMoreDescriptorsThanATransactionCarriesIsNotSent) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  Pipe pipe;
  const int before = openDescriptorCount();
  for (size_t count : {size_t{ABINDER_HOST_MAX_FDS_PER_TRANSACTION},
                       size_t{ABINDER_HOST_MAX_FDS_PER_TRANSACTION + 1}}) {
    ndk::ScopedAParcel reply;
    // kUseDescriptor uses the first descriptor and the string after it, and ignores the rest.
    const binder_status_t status = call(
        service.get(), serviceClass(), kUseDescriptor,
        [&](AParcel* in) {
          // The same write end is written `count` times, so the request reaches the limit without
          // opening that many pipes. The string must follow the first descriptor directly, because
          // that is the order in which the daemon reads them.
          for (size_t i = 0; i < count; ++i) {
            if (binder_status_t s = AParcel_writeParcelFileDescriptor(in, pipe.write_end.get());
                s != STATUS_OK) {
              return s;
            }
            if (i == 0) {
              if (binder_status_t s = AParcel_writeString(in, "x", 1); s != STATUS_OK) return s;
            }
          }
          return binder_status_t{STATUS_OK};
        },
        &reply);
    if (count <= ABINDER_HOST_MAX_FDS_PER_TRANSACTION) {
      EXPECT_EQ(status, STATUS_OK);
      // The byte proves that the call at the limit really ran in the daemon with a descriptor it
      // could write to.
      char byte = 0;
      EXPECT_EQ(::read(pipe.read_end.get(), &byte, 1), 1);
      EXPECT_EQ(byte, 'x');
    } else {
      EXPECT_EQ(status, STATUS_FDS_NOT_ALLOWED);
    }
  }
  // Neither the call that went nor the one that was refused may leave a duplicate open in this
  // process. The echo below shows that the refusal did not cost the connection.
  EXPECT_EQ(openDescriptorCount(), before);
  EXPECT_TRUE(echoes(service.get()));
}

// Four threads use one proxy at once. The value and the text name the thread and the round, so a
// reply handed to the wrong caller is noticed: thread 2 in round 37 sends 2037 and "2:37", and no
// other call sends these.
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
        // The token is dropped at the end of this statement, so its release runs in among the
        // other threads' calls. After 400 such tokens the daemon must be back at none, which the
        // check after the joins asks for.
        if (binderCall(service.get(), kNewToken, 1).size() != 1) ++failures;
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(waitCounts(service.get(), 0, 0), std::make_pair(0, 0));
}

// The daemon has as many threads as there are callers, and each call asks to meet kCallers calls
// inside the handler. If the daemon ran them one after another, the first would find nobody to
// meet and the result would not be 1.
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

// ---- Callbacks nested in a call, with no pool in this process --------------------------------

class RecursingCallback : public LocalObject {
 public:
  // One entry per kOnCall received, outermost level first. The three vectors are filled together,
  // so index i is the same call in each of them.
  struct Log {
    std::mutex mu;
    std::vector<std::thread::id> threads;
    std::vector<pid_t> calling_pids;
    std::vector<uid_t> calling_uids;
  };
  // Both pointers are borrowed and must outlive the callback. A null log is allowed only for an
  // object that is handed around and does not receive kOnCall, since onTransact writes to the log
  // without asking.
  RecursingCallback(AIBinder* service, Log* log) : service_(service), log_(log) {}

  binder_status_t onTransact(AIBinder* self, transaction_code_t code, const AParcel* in,
                             AParcel* out) override {
    if (code != kOnCall) return STATUS_UNKNOWN_TRANSACTION;
    {
      // The lock covers only the entries and is released before the nested call below. That call
      // comes back into this method on the same thread, and locking the mutex a second time there
      // would deadlock.
      std::lock_guard<std::mutex> lock(log_->mu);
      log_->threads.push_back(std::this_thread::get_id());
      log_->calling_pids.push_back(AIBinder_getCallingPid());
      log_->calling_uids.push_back(AIBinder_getCallingUid());
    }
    // Counts down to 0 on the way in and up again on the way out. For depth 2 this method runs
    // with 2, 1 and 0; the innermost answers 0, the next 1, the outermost 2. So the final answer
    // equals the depth, and the log gets depth + 1 entries.
    int32_t depth = 0;
    if (binder_status_t s = AParcel_readInt32(in, &depth); s != STATUS_OK) return s;
    if (depth == 0) return AParcel_writeInt32(out, 0);
    // Call the daemon again from inside its call to us: one level deeper.
    ndk::ScopedAParcel reply;
    // `self` is this very object, so the daemon calls back the same callback at the next level and
    // all levels write to one log.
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

TEST_F(TransportTest, CallbacksNestedInACallRunOnTheWaitingThread) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  for (int32_t depth : {0, 1, 5}) {
    // Declared before the callback, so it is destroyed after it. The log is read below without its
    // mutex, which is fine here because the levels all end before the outer call returns.
    RecursingCallback::Log log;
    ndk::SpAIBinder callback =
        makeBinder(callbackClass(), std::make_unique<RecursingCallback>(service.get(), &log));
    ndk::ScopedAParcel reply;
    ASSERT_EQ(callBackThrough(service.get(), callback.get(), depth, &reply), STATUS_OK)
        << "depth " << depth;
    int32_t result = -1;
    ASSERT_EQ(AParcel_readInt32(reply.get(), &result), STATUS_OK);
    EXPECT_EQ(result, depth);
    ASSERT_EQ(log.threads.size(), static_cast<size_t>(depth + 1));
    for (size_t i = 0; i < log.threads.size(); ++i) {
      // This process has no thread pool, so the only thread that can run the callback is the one
      // blocked in the call. Any other id would mean that the transport ran it on a thread of its
      // own.
      EXPECT_EQ(log.threads[i], std::this_thread::get_id()) << "level " << i;
      EXPECT_EQ(log.calling_pids[i], daemon.pid()) << "level " << i;
      // The daemon is a child of this process and runs under the same user, so the uid is ours
      // while the pid is the child's.
      EXPECT_EQ(log.calling_uids[i], ::getuid()) << "level " << i;
    }
  }
}

// ---- Identity of proxies and of objects coming home ------------------------------------------

TEST_F(TransportTest, OneProxyPerRemoteObjectAndLocalObjectsComeHomeAsThemselves) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  // Pointer equality is the test of identity: as long as `service` holds the proxy, a further
  // lookup must give that proxy again.
  EXPECT_EQ(checkService(kInstance).get(), service.get()) << "second lookup, second proxy";

  const std::vector<ndk::SpAIBinder> twice = binderCall(service.get(), kNewTokenTwice, 2);
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_TRUE(AIBinder_isRemote(twice[0].get()));
  // One reply carried the same object twice. Both reads must give one pointer, with a reference
  // for each of the two holders.
  EXPECT_EQ(twice[0].get(), twice[1].get());

  int32_t seen_remote = -2;
  EXPECT_EQ(roundTrip(service.get(), twice[0].get(), &seen_remote).get(), twice[0].get());
  EXPECT_EQ(seen_remote, 0) << "the daemon's own token must reach it as its local object";

  // The null log is enough here, as kReturnBinder only passes the object back and does not call
  // it.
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
  // The refusals come first and must leave the proxy without a class, so that the right class can
  // still be set afterwards.
  EXPECT_FALSE(AIBinder_associateClass(service.get(), callbackClass()));
  EXPECT_FALSE(AIBinder_associateClass(service.get(), nullptr));
  EXPECT_TRUE(AIBinder_associateClass(service.get(), serviceClass()));
  EXPECT_EQ(AIBinder_getClass(service.get()), serviceClass());

  const std::vector<ndk::SpAIBinder> token = binderCall(service.get(), kNewToken, 1);
  ASSERT_EQ(token.size(), 1u);
  // The token has a descriptor of its own, so the class that fitted the service is refused for it
  // although both objects live in the same daemon.
  EXPECT_FALSE(AIBinder_associateClass(token[0].get(), serviceClass()));
  EXPECT_TRUE(AIBinder_associateClass(token[0].get(), tokenClass()));
  EXPECT_EQ(AIBinder_getUserData(token[0].get()), nullptr) << "a proxy has no user data";
}

TEST_F(TransportTest, ProxyOfOneServiceCanBeHandedToAnother) {
  // Two separate processes. `a` is a proxy in this process for an object of the first daemon and
  // is sent to the second, which has to reach that object to answer with the echoed 31.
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
  // Counted before the daemon is started. Both lookups together may add just one socket, and the
  // count is taken again at the end to show that the calls in between opened no other.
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
  // This token is a temporary and is gone after the statement. That is why the count awaited next
  // is 1, for `token` alone, and not 2.
  EXPECT_EQ(binderCall(second.get(), kNewToken, 1).size(), 1u);

  // Counts stay balanced whichever instance an object travelled through.
  EXPECT_EQ(waitCounts(second.get(), 1, 0), std::make_pair(1, 0));
  token.clear();
  // Asked through the other instance than before: the counts belong to the daemon and not to one
  // of its services, so either may be asked.
  EXPECT_EQ(waitCounts(first.get(), 0, 0), std::make_pair(0, 0));
  EXPECT_EQ(openSockets(), sockets_before + 1);
}

TEST_F(TransportTest, CallbacksNestAcrossInstancesWithNoPool) {
  ChildProcess daemon = startTwoInstanceDaemon();
  ndk::SpAIBinder first = waitForService(kInstance);
  ndk::SpAIBinder second = waitForService(kSecondInstance);
  ASSERT_TRUE(first.get() && second.get());
  RecursingCallback::Log log;
  ndk::SpAIBinder callback =
      makeBinder(callbackClass(), std::make_unique<RecursingCallback>(first.get(), &log));
  // Handed over through the first instance...
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(
                first.get(), serviceClass(), kHoldCallback,
                [&](AParcel* in) { return AParcel_writeStrongBinder(in, callback.get()); }, &reply),
            STATUS_OK);
  // ...and called back from inside calls made through the second; each level calls in again
  // through the first.
  for (int32_t depth : {0, 3}) {
    // The daemon calls the held callback while this thread waits on the second instance, and the
    // callback calls in again through the first. Both share a connection, so the waiting thread
    // must be found whichever instance a call was made through.
    ASSERT_EQ(call(
                  second.get(), serviceClass(), kCallHeld,
                  [&](AParcel* in) { return AParcel_writeInt32(in, depth); }, &reply),
              STATUS_OK)
        << "depth " << depth;
    int32_t result = -1;
    ASSERT_EQ(AParcel_readInt32(reply.get(), &result), STATUS_OK);
    EXPECT_EQ(result, depth);
  }
  // The log is shared by both rounds: depth 0 gives one entry, depth 3 gives four (3, 2, 1 and 0).
  ASSERT_EQ(log.threads.size(), 1u + 4u);
  for (size_t i = 0; i < log.threads.size(); ++i) {
    EXPECT_EQ(log.threads[i], std::this_thread::get_id()) << "call " << i;
    EXPECT_EQ(log.calling_pids[i], daemon.pid()) << "call " << i;
  }
}

// ---- Lifetime across processes ----------------------------------------------------------------

TEST_F(TransportTest, OwnerFreesItsObjectWhenTheLastProxyGoes) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  // The baseline. The later expectations are absolute numbers, so they hold only if nothing is
  // alive before the first token.
  ASSERT_EQ(waitCounts(service.get(), 0, 0), std::make_pair(0, 0));

  std::vector<ndk::SpAIBinder> token = binderCall(service.get(), kNewToken, 1);
  ASSERT_EQ(token.size(), 1u);
  EXPECT_EQ(waitCounts(service.get(), 1, 0), std::make_pair(1, 0));
  // Sending it back and forth many times keeps the count balanced.
  for (int i = 0; i < 200; ++i) {
    int32_t seen_remote = 0;
    // The binder that comes back is a temporary reference to the proxy that `token` holds, dropped
    // on each pass. A count that drifted by one per trip would be 200 off after the loop.
    ASSERT_EQ(roundTrip(service.get(), token[0].get(), &seen_remote).get(), token[0].get());
  }
  EXPECT_EQ(waitCounts(service.get(), 1, 0), std::make_pair(1, 0));
  token.clear();
  EXPECT_EQ(waitCounts(service.get(), 0, 0), std::make_pair(0, 0));

  // Received twice in one reply: both references must be given back.
  std::vector<ndk::SpAIBinder> twice = binderCall(service.get(), kNewTokenTwice, 2);
  ASSERT_EQ(twice.size(), 2u);
  // Drops one of two references to the same proxy. The proxy still has a holder, so the daemon
  // must keep the token; only the clear() below lets it go.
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
  // "ready" comes from the client. The counts awaited next are its three tokens and the one
  // callback it handed over; this process holds neither.
  ASSERT_TRUE(client.waitForLine("ready"));
  EXPECT_EQ(waitCounts(service.get(), 3, 1), std::make_pair(3, 1));
  // The client gets no chance to give anything back, so the daemon has to clean up from the end of
  // the connection alone, while our own connection to it goes on.
  client.kill();
  // Its tokens are freed and the callback it gave is dropped through its death recipient.
  EXPECT_EQ(waitCounts(service.get(), 0, 0), std::make_pair(0, 0));
}

// ---- Oneway ------------------------------------------------------------------------------------

TEST_F(TransportTest, OnewayCallsToOneObjectRunOneAtATimeInOrder) {
  constexpr int32_t kBurst = 2000;
  // Eight threads, so there are plenty that could take later records before earlier ones if the
  // calls were not kept in order.
  ChildProcess daemon = startDaemon(kInstance, 8);
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  ASSERT_NO_FATAL_FAILURE(sendRecords(service.get(), kBurst));
  int32_t overlaps = -1;
  std::vector<int32_t> records;
  ASSERT_NO_FATAL_FAILURE(waitRecords(service.get(), kBurst, &overlaps, &records));
  // `overlaps` starts at -1, so 0 can only come from the reply.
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
  // 128 KiB per call. Four arrays alone make 524288 bytes, the whole 512 KiB, and the integers
  // sent with them push a fourth call over it. So three fit while nothing has been given back.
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
      // Other failures end the test: a dead connection, for one, must not be counted as a refusal
      // for lack of room.
      ASSERT_EQ(status, STATUS_FAILED_TRANSACTION) << "call " << i;
      refused.push_back(i);
    }
  }
  // Three fit in 512 KiB whatever has started; one more only once the held call has started
  // and been credited; nothing else starts, so every other call is refused.
  ASSERT_GE(went.size(), 3u);
  EXPECT_LE(went.size(), 4u);
  // Only the first three are certain. A fourth call may have gone at a later index, depending on
  // when the held one started, so `went` can be {0, 1, 2, 9} just as well as {0, 1, 2}. The check
  // of the size above keeps begin() + 3 inside the vector.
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
// been answered once more after the whole burst went out.
TEST_F(TransportTest, AOnewayBurstToOneObjectRunsInOrderWhileTwoWayCallsRun) {
  constexpr int32_t kBurst = 3000;
  constexpr int kCallers = 3;
  ChildProcess daemon = startDaemon(kInstance, 8);
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  // Tells the callers to stop. It is set only after all records have run, so two-way calls also go
  // on while the second half of the burst is worked off.
  std::atomic<bool> burst_done{false};
  std::atomic<int> answered[kCallers] = {};
  std::atomic<int> failures{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c) {
    callers.emplace_back([&, c] {
      while (!burst_done.load()) {
        if (!echoes(service.get())) ++failures;
        // Counted after the answer has come, also when the echo failed. Failures have their own
        // counter, which must be 0 at the end.
        ++answered[c];
      }
    });
  }
  // Record 1500 holds. Those before it can run, while 1501 to 2999 have to wait behind it until
  // kReleaseRecords, which gives the callers a time in which the burst is certainly unfinished.
  ASSERT_NO_FATAL_FAILURE(sendRecords(service.get(), kBurst, /*held=*/kBurst / 2));
  int sent_at[kCallers];
  for (int c = 0; c < kCallers; ++c) sent_at[c] = answered[c].load();
  // A call answered after this point began after the burst went out, and was answered before
  // the held call returned: between the burst's frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int c = 0; c < kCallers; ++c) {
    // Two more answers and not one: the first may belong to an echo that was already under way
    // when the snapshot was taken. If a caller stood at 7, its 8th answer may be such an echo, but
    // its 9th call began only after the 8th was answered, hence after the burst had been sent.
    while (answered[c].load() < sent_at[c] + 2 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    EXPECT_GE(answered[c].load(), sent_at[c] + 2) << "caller " << c << " was not answered";
  }
  ndk::ScopedAParcel released;
  // Must come after the wait above. Released earlier, the burst could finish before the callers
  // were answered, and the test would not show that two-way calls run in between.
  ASSERT_EQ(call(service.get(), serviceClass(), kReleaseRecords, nullptr, &released), STATUS_OK);
  int32_t overlaps = -1;
  std::vector<int32_t> records;
  ASSERT_NO_FATAL_FAILURE(waitRecords(service.get(), kBurst, &overlaps, &records));
  burst_done.store(true);
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(overlaps, 0);
  ASSERT_EQ(records.size(), static_cast<size_t>(kBurst));
  for (int32_t i = 0; i < kBurst; ++i) ASSERT_EQ(records[i], i);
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
  // The uid travels as an int32 and is cast back to its unsigned type, so the comparison also
  // holds for large ids.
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

// Checks the limit from both sides: what the caller is told, and whether the daemon saw the
// request. A request that is refused must not have been sent.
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
    // The request itself uses kTransactionCount and is counted if it arrives, and so is the query
    // that reads the count. From 10, an accepted request leads to 12 and a refused one to 11.
    EXPECT_EQ(transactionCount(service.get()), before + sent + 1) << "refused, yet sent";
  }
  // The same limit on the way back; the connection stays usable.
  for (int32_t size : {1000, static_cast<int32_t>(kMaxParcelData)}) {
    ndk::ScopedAParcel reply;
    const binder_status_t status = call(
        service.get(), serviceClass(), kBigReply,
        [&](AParcel* in) { return AParcel_writeInt32(in, size); }, &reply);
    // The request is tiny in both rounds, so the failure for the larger size comes from the reply.
    // The caller must get an error and not wait for a reply that cannot be carried.
    EXPECT_EQ(status, size == 1000 ? STATUS_OK : STATUS_FAILED_TRANSACTION) << size;
    EXPECT_TRUE(echoes(service.get()));
  }
}

// ---- Death
// ---------------------------------------------------------------------------------------

struct DeathLog {
  std::mutex mu;
  std::condition_variable changed;
  std::vector<std::pair<int, void*>> events;  // 1: died, 2: unlinked
  std::vector<std::thread::id> threads;

  static DeathLog& of(void* cookie);
  // True once at least `count` events are in, false after 30 seconds. It gives no upper bound, so
  // tests also compare the exact numbers afterwards.
  bool waitFor(size_t count) {
    std::unique_lock<std::mutex> lock(mu);
    return changed.wait_for(lock, std::chrono::seconds(30), [&] { return events.size() >= count; });
  }
  // Counts one kind for one cookie. Each link in the tests has its own cookie, so 1 means that
  // this link was told exactly once.
  size_t count(int kind, void* cookie) {
    std::lock_guard<std::mutex> lock(mu);
    size_t n = 0;
    for (const auto& e : events) n += (e.first == kind && e.second == cookie) ? 1 : 0;
    return n;
  }
};

// The recipients' callbacks are plain functions and their cookies serve to tell the links apart,
// so the log is reached through this global. It is set only while a DeathTest runs; a test has to
// wait for the callbacks it causes before it ends.
DeathLog* gDeathLog = nullptr;

void logEvent(int kind, void* cookie) {
  std::lock_guard<std::mutex> lock(gDeathLog->mu);
  gDeathLog->events.emplace_back(kind, cookie);
  gDeathLog->threads.push_back(std::this_thread::get_id());
  // Notified with the lock held, so a waiting test cannot see the new event and go on before the
  // notification has been made.
  gDeathLog->changed.notify_all();
}
void onDied(void* cookie) { logEvent(1, cookie); }
void onUnlinked(void* cookie) { logEvent(2, cookie); }

class DeathTest : public TransportTest {
 protected:
  void SetUp() override { gDeathLog = &log_; }
  void TearDown() override { gDeathLog = nullptr; }
  // Each recipient reports both the death and the end of its link, so a link that sees the death
  // through yields two events. The scoped holder deletes the recipient, which is itself a way to
  // end its links.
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
  // Runs on the thread that made the blocking call, as this process has no pool. The flag is set
  // under the lock, so a test that starts to wait only later still finds it set.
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

TEST_F(DeathTest, KilledDaemonFailsPendingAndLaterCallsAndNotifiesOnce) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  ndk::ScopedAIBinder_DeathRecipient first = newRecipient();
  ndk::ScopedAIBinder_DeathRecipient second = newRecipient();
  // Only the addresses matter, as cookies. `first` is linked twice with different cookies, which
  // makes two links, so there are three links in all and six events to come.
  int a = 0, b = 0, c = 0;
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), first.get(), &a), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), first.get(), &b), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), second.get(), &c), STATUS_OK);

  // A call that is pending in the daemon when it dies.
  auto* notice = new BlockedNotice();
  ndk::SpAIBinder callback = makeBinder(callbackClass(), std::unique_ptr<LocalObject>(notice));
  binder_status_t pending_status = STATUS_OK;
  // Made on its own thread because it does not return before the daemon dies. The status is read
  // only after join(), so it needs no lock.
  std::thread pending([&]() {
    ndk::ScopedAParcel reply;
    pending_status = call(
        service.get(), serviceClass(), kBlock,
        [&](AParcel* in) { return AParcel_writeStrongBinder(in, callback.get()); }, &reply);
  });
  {
    // Without this wait the kill could come before the call had reached the daemon, and the test
    // would not cover a call that is already running there.
    std::unique_lock<std::mutex> lock(notice->mu);
    ASSERT_TRUE(
        notice->changed.wait_for(lock, std::chrono::seconds(30), [&] { return notice->blocked; }));
  }
  daemon.kill();
  pending.join();
  EXPECT_EQ(pending_status, STATUS_DEAD_OBJECT);

  // Six events are a died and an unlinked for each of the three links.
  ASSERT_TRUE(log_.waitFor(6));
  for (void* cookie : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&c)}) {
    EXPECT_EQ(log_.count(1, cookie), 1u);
    EXPECT_EQ(log_.count(2, cookie), 1u);
  }
  {
    std::lock_guard<std::mutex> lock(log_.mu);
    for (size_t i = 0; i < log_.events.size(); ++i) {
      EXPECT_NE(log_.threads[i], std::this_thread::get_id()) << "ran on the caller's stack";
    }
    // Each link: died before unlinked.
    for (void* cookie : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&c)}) {
      auto died = std::find(log_.events.begin(), log_.events.end(), std::make_pair(1, cookie));
      auto unlinked = std::find(log_.events.begin(), log_.events.end(), std::make_pair(2, cookie));
      // Compares positions in the log: for each cookie the death must have been recorded before
      // the end of its link.
      EXPECT_LT(died, unlinked);
    }
  }

  EXPECT_FALSE(AIBinder_isAlive(service.get()));
  EXPECT_EQ(AIBinder_ping(service.get()), STATUS_DEAD_OBJECT);
  int32_t value = 0;
  std::string text;
  EXPECT_EQ(echo(service.get(), 1, "x", &value, &text), STATUS_DEAD_OBJECT);
  ndk::ScopedAParcel reply;
  EXPECT_EQ(call(
                service.get(), serviceClass(), kRecord,
                [](AParcel* in) { return AParcel_writeInt32(in, 1); }, &reply, FLAG_ONEWAY),
            STATUS_DEAD_OBJECT);
  // Linking to a proxy already dead is refused. It must not produce events either, which the total
  // of six checked next confirms.
  EXPECT_EQ(AIBinder_linkToDeath(service.get(), first.get(), &a), STATUS_DEAD_OBJECT);
  EXPECT_EQ(log_.events.size(), 6u) << "a recipient ran twice";

  // Started again, the daemon is found again: a new connection and a new proxy.
  ChildProcess restarted = startDaemon();
  ndk::SpAIBinder again = waitForService(kInstance);
  ASSERT_TRUE(again.get());
  // The old proxy is still held by `service`, so its address cannot have been used again and
  // different pointers do mean different proxies.
  EXPECT_NE(again.get(), service.get());
  EXPECT_TRUE(echoes(again.get()));
}

TEST_F(DeathTest, KilledDaemonFailsProxiesOfEitherInstanceAndIsFoundAgain) {
  ChildProcess daemon = startTwoInstanceDaemon();
  ndk::SpAIBinder first = waitForService(kInstance);
  ndk::SpAIBinder second = waitForService(kSecondInstance);
  ASSERT_TRUE(first.get() && second.get());
  // The token comes from the second instance, so the three links cover both published objects and
  // one that was only handed out.
  std::vector<ndk::SpAIBinder> token = binderCall(second.get(), kNewToken, 1);
  ASSERT_EQ(token.size(), 1u);
  ndk::ScopedAIBinder_DeathRecipient recipient = newRecipient();
  int a = 0, b = 0, c = 0;
  ASSERT_EQ(AIBinder_linkToDeath(first.get(), recipient.get(), &a), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(second.get(), recipient.get(), &b), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(token[0].get(), recipient.get(), &c), STATUS_OK);

  daemon.kill();
  // Asked directly after the kill, without waiting for a notice: the proxies of the broken
  // connection must report the death, whichever instance they came through.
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
  // Looked up in the opposite order this time. Finding the second instance first must lead to the
  // same single connection, as the extraService check below shows.
  ndk::SpAIBinder second_again = waitForService(kSecondInstance);
  ndk::SpAIBinder first_again = waitForService(kInstance);
  ASSERT_TRUE(first_again.get() && second_again.get());
  EXPECT_NE(first_again.get(), first.get());
  EXPECT_NE(second_again.get(), second.get());
  EXPECT_TRUE(echoes(first_again.get()));
  EXPECT_TRUE(echoes(second_again.get()));
  EXPECT_EQ(extraService(first_again.get()).get(), second_again.get());
  EXPECT_EQ(log_.events.size(), 6u) << "a recipient ran twice";
}

TEST_F(DeathTest, EveryLinkEndsWithOneUnlinkedCall) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  std::vector<ndk::SpAIBinder> token = binderCall(service.get(), kNewToken, 1);
  ASSERT_EQ(token.size(), 1u);
  // Three recipients for three ways to end a link before the death: unlinked by hand, the
  // recipient deleted, and the proxy dropped. Each must give one unlinked event and no died event.
  ndk::ScopedAIBinder_DeathRecipient unlinked = newRecipient();
  ndk::ScopedAIBinder_DeathRecipient deleted = newRecipient();
  ndk::ScopedAIBinder_DeathRecipient dropped = newRecipient();
  int by_unlink = 0, by_delete = 0, by_drop = 0;
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), unlinked.get(), &by_unlink), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), deleted.get(), &by_delete), STATUS_OK);
  ASSERT_EQ(AIBinder_linkToDeath(token[0].get(), dropped.get(), &by_drop), STATUS_OK);

  EXPECT_EQ(AIBinder_unlinkToDeath(service.get(), unlinked.get(), &by_unlink), STATUS_OK);
  // The link is already gone, so a second unlink finds nothing and must not cause another unlinked
  // event.
  EXPECT_EQ(AIBinder_unlinkToDeath(service.get(), unlinked.get(), &by_unlink),
            STATUS_NAME_NOT_FOUND);
  // A link that stays until the daemon dies. It shows when the death has been handled, which is
  // needed to claim that the other three were not told.
  ndk::ScopedAIBinder_DeathRecipient sentinel = newRecipient();
  int by_death = 0;
  ASSERT_EQ(AIBinder_linkToDeath(service.get(), sentinel.get(), &by_death), STATUS_OK);
  deleted.set(nullptr);
  token.clear();  // the proxy goes with its link
  // The three links must have ended before the kill; otherwise the death could reach one that was
  // still in place.
  ASSERT_TRUE(log_.waitFor(3));
  daemon.kill();
  EXPECT_FALSE(AIBinder_isAlive(service.get()));
  // Once the sentinel has been told, every notice of this death has been given.
  ASSERT_TRUE(log_.waitFor(5));
  // Five events by now: three unlinked from before, then died and unlinked for this link.
  EXPECT_EQ(log_.count(1, &by_death), 1u);
  for (void* cookie : {static_cast<void*>(&by_unlink), static_cast<void*>(&by_delete),
                       static_cast<void*>(&by_drop)}) {
    EXPECT_EQ(log_.count(2, cookie), 1u);
    EXPECT_EQ(log_.count(1, cookie), 0u) << "unlinked, yet told of the death";
  }
}

// ---- Publishing ---------------------------------------------------------------------------------

TEST_F(TransportTest, LivePublisherIsNotReplacedAndAStaleSocketDoesNotBlock) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  // It has no object behind it, which does no harm because the publishing is expected to be
  // refused and no call reaches it.
  ndk::SpAIBinder ours = makeBinder(serviceClass(), nullptr);
  EXPECT_EQ(publishService(ours.get(), kInstance), EX_ILLEGAL_STATE);
  // Started directly and not through startDaemon, as it is expected to exit with code 3 and not to
  // report itself ready.
  ChildProcess rival({TRANSPORT_TEST_DAEMON, kInstance});
  EXPECT_EQ(rival.wait(), 3) << "a second daemon took over a live name";
  EXPECT_TRUE(echoes(service.get()));

  daemon.kill();  // leaves its socket and lock file behind
  EXPECT_EQ(dir_.entries().size(), 2u);
  // The socket file is still there, but nobody listens. The lookup must answer null, and the next
  // daemon must be able to take the name over despite the leftover files.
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
  // Without a manifest set by this test, the name nobody serves counts as undeclared, and the one
  // with a live daemon as declared.
  EXPECT_FALSE(AServiceManager_isDeclared("test.transport.INobody/default"));
  EXPECT_TRUE(AServiceManager_isDeclared(kInstance));
}

TEST_F(TransportTest, DaemonThatExitsRemovesItsSocket) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  EXPECT_EQ(dir_.entries().size(), 2u);
  ndk::ScopedAParcel reply;
  // Sent oneway because the daemon ends in the handler, so there would be no reply to wait for.
  ASSERT_EQ(call(service.get(), serviceClass(), kExit, nullptr, &reply, FLAG_ONEWAY), STATUS_OK);
  // Waits for the process to end before looking at the directory; until then the files may still
  // be there.
  EXPECT_EQ(daemon.wait(), 0);
  EXPECT_TRUE(dir_.entries().empty());
  EXPECT_EQ(checkService(kInstance).get(), nullptr);
}

TEST_F(TransportTest, InstanceNamesStayInsideTheSocketDirectory) {
  // Slashes, parent steps and a hidden name in one instance. The daemon and the client must turn
  // it into the same file name, so the lookup below checks the mapping as well.
  const std::string name = "../../escape/../" + std::string(".hidden/x");
  ChildProcess daemon = startDaemon(name);
  ndk::SpAIBinder service = waitForService(name.c_str());
  ASSERT_TRUE(service.get());
  EXPECT_TRUE(echoes(service.get()));
  const std::vector<std::string> entries = dir_.entries();
  // The socket and its lock file, as for an ordinary name: the odd one must not create
  // subdirectories. lstat below also sees a dangling link, should one have been made outside.
  ASSERT_EQ(entries.size(), 2u);
  for (const std::string& entry : entries) EXPECT_EQ(entry.find('/'), std::string::npos);
  struct stat st {};
  EXPECT_NE(::lstat((dir_.path() + "/../escape").c_str(), &st), 0);
}

// ---- Descriptors ------------------------------------------------------------------------------

size_t openDescriptors() {
  // The count includes the descriptor that the listing itself opens. It is there each time, so a
  // comparison of two counts is not affected.
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

TEST_F(TransportTest, NoDescriptorLeaksIntoChildrenOrOutlivesItsPeer) {
  // The transport's own descriptors, made once per process, exist from the first lookup on.
  EXPECT_EQ(checkService("test.transport.INobody/default").get(), nullptr);
  const size_t baseline = openDescriptors();
  {
    // The block ends the life of the proxy and the child's handle, so that nothing of this part
    // keeps a connection open for the final count.
    ChildProcess daemon = startDaemon();
    ndk::SpAIBinder service = waitForService(kInstance);
    ASSERT_TRUE(service.get() && echoes(service.get()));
    // Every descriptor of the transport is close-on-exec: a child started now sees no socket.
    ChildProcess lister({"/bin/sh", "-c", "ls -l /proc/self/fd/ | grep -c socket: ; true"});
    // grep -c prints the number of matching lines, 0 if there are none. It then exits with an
    // error, which the trailing true covers.
    EXPECT_TRUE(lister.waitForLine("0")) << "a socket descriptor leaked into an exec'd child";
    daemon.kill();
    EXPECT_FALSE(AIBinder_isAlive(service.get()));
  }
  // Connections to peers that died are closed once their proxies are gone.
  for (int round = 0; round < 3; ++round) {
    // Three connections in turn, each killed. One descriptor kept per dead peer would leave the
    // count three above the baseline.
    ChildProcess again = startDaemon();
    ndk::SpAIBinder proxy = waitForService(kInstance);
    ASSERT_TRUE(proxy.get() && echoes(proxy.get()));
    again.kill();
    EXPECT_FALSE(AIBinder_isAlive(proxy.get()));
  }
  // The last references may still be dropped by the background thread.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Closing can lag behind the last proxy, so the count is polled for up to 30 seconds. The check
  // after the loop demands exact equality, so too few descriptors would fail as well.
  while (openDescriptors() > baseline && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(openDescriptors(), baseline);
}

// ---- The service manager as a device's ---------------------------------------------------------

TEST_F(TransportTest, PublishedButNotServingIsNotFoundAtOnce) {
  // The daemon publishes, then starts its pool only when told to. checkService promises no
  // wait: it answers null rather than block on the daemon's socket.
  ChildProcess daemon = startDaemon(kInstance, 4, {"--serve-on-sigusr1"});
  // The daemon has reported "ready" at this point, so the name is published and null can only mean
  // that it does not serve yet.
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
    // An exit code would mean that the daemon caught the signal and left normally. Files removed
    // and death by the signal must both hold. The second round starts in the emptied directory
    // with the same name.
    EXPECT_EQ(daemon.wait(), -1) << "the daemon must still die of the signal";
    EXPECT_TRUE(dir_.entries().empty()) << "signal " << signal;
  }
}

TEST_F(TransportTest, ClientWaitsForADeclaredInstanceBeforeItsDaemonStarts) {
  // Placed next to the socket directory and not in it, so it is not among the directory's entries.
  const std::string manifest = dir_.path() + "-manifest";
  {
    // The inner block closes the stream, so the text is in the file before the lookup reads it.
    std::ofstream file(manifest);
    file << "# instances of this test\n" << kInstance << "\n";
  }
  // Set before the starter thread exists, since changing the environment while other threads read
  // it is not sound. It applies to the whole process and is therefore unset at the end, so that
  // later tests do not see it.
  ASSERT_EQ(setenv("BINDER_HOST_MANIFEST", manifest.c_str(), 1), 0);
  // The usual client: ask whether the instance is declared, then wait for it.
  EXPECT_TRUE(AServiceManager_isDeclared(kInstance));
  EXPECT_FALSE(AServiceManager_isDeclared(kSecondInstance));
  // Filled in by the starter thread but owned by the test, so the daemon outlives that thread. The
  // join below comes before the test goes on, so the two do not touch it at once.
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

// ---- A daemon on its own event loop ----------------------------------------------------------

// What the daemon holds right now: live tokens, held callbacks.
std::pair<int32_t, int32_t> countsNow(AIBinder* service) {
  ndk::ScopedAParcel reply;
  std::pair<int32_t, int32_t> counts{-1, -1};
  // A failed call gives {-1, -1}, which equals no real counts, so both direct comparisons and the
  // polling below treat it as not there yet.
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
  // Asks again every 2 milliseconds for at most 20 seconds, and between the questions the daemon's
  // loop is free to do the releases. The last pair is returned even on a timeout, so the test's
  // message shows what was left.
  while (seen != want && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    seen = countsNow(service);
  }
  return seen;
}

int32_t offLoopCalls(AIBinder* service) {
  ndk::ScopedAParcel reply;
  // Stays -1 if the call fails, so a test that expects 0 does not pass on a failed call.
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
  // A std::thread that is destroyed while still joinable ends the process, so the object joins in
  // case the test left before its own join().
  ~EchoWhileCalledBack() override {
    if (caller_.joinable()) caller_.join();
  }
  binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel*,
                             AParcel* out) override {
    if (code != kOnCall) return STATUS_UNKNOWN_TRANSACTION;
    // Meant for one kOnCall per object: a second would assign over a running thread and set the
    // promise twice. The thread uses `this`, so the object must not go before it is joined.
    caller_ = std::thread([this] {
      int32_t value = 0;
      std::string text;
      const bool ok = echoQueued(service_, &value, &text) == STATUS_OK && value == 5;
      echoed_.set_value(ok);
    });
    // The daemon's waiting thread reads the call meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Answers without joining the thread. The daemon's loop is waiting for this answer and the
    // echo is queued for that same loop, so waiting for the echo here would block both sides.
    return AParcel_writeInt32(out, 0);
  }
  // May be called once only, as a promise gives out a single future.
  std::future<bool> echoed() { return echoed_.get_future(); }
  void join() {
    if (caller_.joinable()) caller_.join();
  }

 private:
  // Its own request, because the fixture's echo is a protected member. The value 5 is checked by
  // the caller; the text only has to be readable.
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
  // Runs alongside the burst sent from the test's thread, so two-way and oneway calls reach the
  // loop mixed together. Each round checks its own number, and all 200 have to match.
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
    // With a count of 0 the daemon answers at once. If it waited inside the handler, it would
    // block the one loop that has to run the records it waits for. So the repeated asking is done
    // here, for up to 20 seconds.
    ASSERT_NO_FATAL_FAILURE(waitRecords(service.get(), 0, &overlaps, &records));
  } while (records.size() < static_cast<size_t>(kBurst) &&
           std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(overlaps, 0);
  ASSERT_EQ(records.size(), static_cast<size_t>(kBurst));
  for (int32_t i = 0; i < kBurst; ++i) ASSERT_EQ(records[i], i);

  for (int32_t depth : {0, 3}) {
    RecursingCallback::Log log;
    ndk::SpAIBinder callback =
        makeBinder(callbackClass(), std::make_unique<RecursingCallback>(service.get(), &log));
    ndk::ScopedAParcel reply;
    ASSERT_EQ(callBackThrough(service.get(), callback.get(), depth, &reply), STATUS_OK)
        << "depth " << depth;
    int32_t result = -1;
    ASSERT_EQ(AParcel_readInt32(reply.get(), &result), STATUS_OK);
    EXPECT_EQ(result, depth);
    // As with a pooled daemon, depth 3 gives four entries, all on this thread. The daemon's loop
    // has to take our nested calls while it waits for a callback's answer.
    ASSERT_EQ(log.threads.size(), static_cast<size_t>(depth + 1));
    for (size_t i = 0; i < log.threads.size(); ++i) {
      EXPECT_EQ(log.threads[i], std::this_thread::get_id()) << "level " << i;
      EXPECT_EQ(log.calling_pids[i], daemon.pid()) << "level " << i;
    }
  }

  {
    auto owned = std::make_unique<EchoWhileCalledBack>(service.get());
    // The binder takes ownership on the next line. This pointer is kept for the future and the
    // join, and is valid while `callback` lives.
    EchoWhileCalledBack* object = owned.get();
    ndk::SpAIBinder callback = makeBinder(callbackClass(), std::move(owned));
    std::future<bool> echoed = object->echoed();
    ndk::ScopedAParcel reply;
    ASSERT_EQ(callBackThrough(service.get(), callback.get(), 0, &reply), STATUS_OK);
    // callBackThrough has returned, so the daemon is back in its loop with the echo perhaps still
    // queued. Nothing else is sent during this wait; the loop has to find the queued call without
    // new input.
    const bool answered = echoed.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(answered) << "a call queued while the daemon waited was left unserved";
    if (!answered) echoes(service.get());  // more traffic, so that the stuck call ends
    // Joined before get(), so the thread is done with the object and the future is ready when it
    // is read.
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
  // The second round shows that the loop still accepts a client after it has handled the end of an
  // earlier one, and that the counts start from zero again.
  for (int round = 0; round < 2; ++round) {
    ChildProcess client({TRANSPORT_TEST_CLIENT, kInstance, "3"});
    ASSERT_TRUE(client.waitForLine("ready"));
    // One question is enough here, because the client reports itself ready once the daemon holds
    // its tokens and callback. The death below is noticed by the loop in its own time and has to
    // be polled for.
    EXPECT_EQ(countsNow(service.get()), std::make_pair(3, 1)) << "round " << round;
    client.kill();
    EXPECT_EQ(countsOnceThey(service.get(), {0, 0}), std::make_pair(0, 0)) << "round " << round;
  }
  EXPECT_TRUE(echoes(service.get()));
  EXPECT_EQ(offLoopCalls(service.get()), 0) << "calls ran off the daemon's poll loop";
}

}  // namespace
}  // namespace transport_test
