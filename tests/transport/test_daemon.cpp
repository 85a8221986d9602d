// Helper program: publishes the test service under argv[1] and serves it on the thread pool.
//
//   transport_test_daemon <instance> [max-threads] [<extra instance> | --find=<instance> |
//                         --poll | --serve-on-sigusr1]...
//
// Each extra instance is published with a service object of its own (kExtraService answers
// them in order). --find looks the instance up (waiting for it) once the pool runs, and keeps
// what it found. --poll serves on the main thread's own poll loop (ABinderProcess_setupPolling,
// poll, ABinderProcess_handlePolledCommands) and starts no thread pool. --serve-on-sigusr1
// publishes and then serves nothing until the process gets SIGUSR1. Prints "ready" on stdout
// once everything is published; exits with 3 (printing the exception code on stderr) when
// publishing fails.
#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "test_service.h"

using namespace transport_test;

namespace {

// Waits for a peer's doing are bounded so that a broken transport fails a test instead of
// hanging it; no test relies on the bound being reached.
constexpr auto kSafetyWait = std::chrono::seconds(30);

// Compared twice in main: first to set the signal mask early, then to keep the flag from being
// taken for an extra instance.
constexpr char kServeOnSignalFlag[] = "--serve-on-sigusr1";

// Shared by the handlers on all pool threads. The plain counters, the records and the release flag
// are read and written under mu; the atomics are used without it.
struct State {
  std::vector<ndk::SpAIBinder> extra_services;  // set before the pool starts, then read only
  std::vector<ndk::SpAIBinder> found;           // by --find
  std::mutex mu;
  // One condition variable serves waiters with different predicates, so changes are announced with
  // notify_all; notify_one could wake a waiter whose condition still does not hold.
  std::condition_variable changed;
  int live_tokens = 0;
  // Built on the same mu and changed, so that waitCounts can test tokens and held callbacks in one
  // predicate under one lock.
  HeldCallbacks held{mu, changed};
  std::vector<int32_t> records;
  int overlaps = 0;
  // Arrivals over the life of the process, never reset: after a rendezvous of 3, a later one of 3
  // is met at once.
  int rendezvous = 0;
  bool records_released = false;  // by kReleaseRecords
  // True while a record call is storing its number. It is outside mu because taking the mutex
  // first would line the calls up and hide the overlap being looked for.
  std::atomic<bool> recording{false};
  std::atomic<int32_t> transactions{0};
  // --poll: the loop's thread (set before serving starts), and calls that ran elsewhere.
  std::optional<std::thread::id> loop_thread;
  std::atomic<int32_t> off_loop_calls{0};
};

State& state() {
  // Never deleted, so threads still running while the process exits, and tokens destroyed late,
  // find a valid mutex. The initialisation of a local static is thread-safe.
  static State* s = new State();
  return *s;
}

class Token : public LocalObject {
 public:
  Token() {
    std::lock_guard<std::mutex> lock(state().mu);
    ++state().live_tokens;
  }
  // Runs on whichever thread drops the last reference. Changing the count under mu keeps a
  // waitCounts caller from missing it between testing its predicate and going to sleep.
  ~Token() override {
    std::lock_guard<std::mutex> lock(state().mu);
    --state().live_tokens;
    state().changed.notify_all();
  }
  binder_status_t onTransact(AIBinder*, transaction_code_t, const AParcel*, AParcel*) override {
    return STATUS_UNKNOWN_TRANSACTION;
  }
};

class EchoService : public LocalObject {
 public:
  binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel* in,
                             AParcel* out) override {
    // Counted before the dispatch, so unknown codes and the kTransactionCount call itself are
    // included: as the very first call, that one answers 1.
    ++state().transactions;
    // loop_thread is set only by serveByPolling; with a thread pool it stays empty and nothing is
    // counted.
    if (state().loop_thread && *state().loop_thread != std::this_thread::get_id()) {
      ++state().off_loop_calls;
    }
    switch (code) {
      case kEcho:
        return echo(in, out);
      case kReturnBinder:
        return returnBinder(in, out);
      case kCallBack:
        return callBack(in, out);
      case kHoldCallback:
        return state().held.hold(in);
      case kNewToken:
        return newToken(out, 1);
      case kNewTokenTwice:
        // Writes one token twice into the same reply, not two tokens.
        return newToken(out, 2);
      case kWaitCounts:
        return waitCounts(in, out);
      case kRecord:
        return record(in);
      case kWaitRecords:
        return waitRecords(in, out);
      case kCallerIdentity:
        return callerIdentity(out);
      case kBlock:
        return block(in);
      case kBigReply:
        return bigReply(in, out);
      case kForwardEcho:
        return forwardEcho(in, out);
      case kTransactionCount:
        return AParcel_writeInt32(out, state().transactions.load());
      case kRendezvous:
        return rendezvous(in, out);
      case kSendOneways:
        return sendOneways(in, out);
      case kExit:
        // Ends the process inside the handler, so the caller gets no reply from this code.
        std::exit(0);
      case kExtraService:
        return extraService(in, out);
      case kCheckService:
        return checkServiceFor(in, out);
      case kCallHeld:
        return callHeld(in, out);
      case kUseDescriptor:
        return useDescriptor(in, out);
      case kOpenDescriptors:
        return AParcel_writeInt32(out, openDescriptorCount());
      case kCounts:
        return counts(out);
      case kOffLoopCalls:
        return AParcel_writeInt32(out, state().off_loop_calls.load());
      case kReleaseRecords:
        return releaseRecords();
    }
    return STATUS_UNKNOWN_TRANSACTION;
  }

 private:
  // Parcels carry no field names: values are read in the order the caller wrote them, the number
  // and then the text, as forwardEcho writes them. The reply keeps that order.
  static binder_status_t echo(const AParcel* in, AParcel* out) {
    int32_t value = 0;
    std::string text;
    if (binder_status_t s = AParcel_readInt32(in, &value); s != STATUS_OK) return s;
    if (binder_status_t s = readString(in, &text); s != STATUS_OK) return s;
    if (binder_status_t s = AParcel_writeInt32(out, value); s != STATUS_OK) return s;
    return AParcel_writeString(out, text.data(), static_cast<int32_t>(text.size()));
  }

  // Exercises descriptors in both directions: the text goes into the one received, and the read
  // end of a new pipe holding "from <pid>" goes back.
  static binder_status_t useDescriptor(const AParcel* in, AParcel* out) {
    ndk::ScopedFileDescriptor fd;
    std::string text;
    if (binder_status_t s = AParcel_readParcelFileDescriptor(in, fd.getR()); s != STATUS_OK) {
      return s;
    }
    if (binder_status_t s = readString(in, &text); s != STATUS_OK) return s;
    // A null descriptor in the parcel reads successfully and leaves -1 here, so it needs a check
    // of its own.
    if (fd.get() < 0) return STATUS_UNEXPECTED_NULL;
    // A short write counts as a failure too, since the test would otherwise find only part of the
    // text.
    if (::write(fd.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      return STATUS_UNKNOWN_ERROR;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return STATUS_NO_MEMORY;
    ndk::ScopedFileDescriptor read_end(ends[0]);
    {
      // The write end closes with this block, before the reply is written, so the reader meets end
      // of file after the answer. The answer is short enough for the pipe's buffer, so writing it
      // before anyone reads does not block.
      ndk::ScopedFileDescriptor write_end(ends[1]);
      const std::string answer = "from " + std::to_string(::getpid());
      if (::write(write_end.get(), answer.data(), answer.size()) !=
          static_cast<ssize_t>(answer.size())) {
        return STATUS_UNKNOWN_ERROR;
      }
    }
    // read_end still owns the local descriptor and closes it on return.
    return AParcel_writeParcelFileDescriptor(out, read_end.get());
  }

  static binder_status_t returnBinder(const AParcel* in, AParcel* out) {
    ndk::SpAIBinder binder;
    if (binder_status_t s = AParcel_readStrongBinder(in, binder.getR()); s != STATUS_OK) return s;
    if (binder_status_t s = AParcel_writeStrongBinder(out, binder.get()); s != STATUS_OK) return s;
    // Answers -1 for null, 0 for an object of this process and 1 for a proxy. A binder that
    // started here and came back should therefore give 0.
    return AParcel_writeInt32(out, binder.get() == nullptr ? -1 : AIBinder_isRemote(binder.get()));
  }

  static binder_status_t callHeld(const AParcel* in, AParcel* out) {
    int32_t depth = 0;
    if (binder_status_t s = AParcel_readInt32(in, &depth); s != STATUS_OK) return s;
    // The local strong reference keeps the callback alive for the whole call. The call is made
    // without taking mu here, so a callback that calls back into this service can reach the
    // handlers that need it.
    const ndk::SpAIBinder callback = state().held.last();
    if (callback.get() == nullptr) return STATUS_INVALID_OPERATION;
    int32_t result = 0;
    if (binder_status_t s = callOnCall(callback.get(), depth, &result); s != STATUS_OK) return s;
    return AParcel_writeInt32(out, result);
  }

  // However often it is written, there is one Token and live_tokens rises by one. The local
  // reference ends on return; after that the token lives only as long as others hold it.
  static binder_status_t newToken(AParcel* out, int times) {
    ndk::SpAIBinder token = makeBinder(tokenClass(), std::make_unique<Token>());
    for (int i = 0; i < times; ++i) {
      if (binder_status_t s = AParcel_writeStrongBinder(out, token.get()); s != STATUS_OK) {
        return s;
      }
    }
    return STATUS_OK;
  }

  // Waits until both counts match, then reports what they really are. The result of the wait is
  // not looked at: if 0 and 0 were asked for and two tokens outlive the wait, the reply is 2 and 0
  // and the test sees the difference.
  static binder_status_t waitCounts(const AParcel* in, AParcel* out) {
    int32_t tokens = 0;
    int32_t held = 0;
    if (binder_status_t s = AParcel_readInt32(in, &tokens); s != STATUS_OK) return s;
    if (binder_status_t s = AParcel_readInt32(in, &held); s != STATUS_OK) return s;
    State& st = state();
    std::unique_lock<std::mutex> lock(st.mu);
    st.changed.wait_for(lock, kSafetyWait,
                        [&] { return st.live_tokens == tokens && st.held.countLocked() == held; });
    // Both numbers are copied under the lock that covered the predicate, so they belong to one
    // moment. The lock is released before the parcel is written.
    const int32_t live = st.live_tokens;
    const int32_t held_now = st.held.countLocked();
    lock.unlock();
    if (binder_status_t s = AParcel_writeInt32(out, live); s != STATUS_OK) return s;
    return AParcel_writeInt32(out, held_now);
  }

  // The same pair as waitCounts but without waiting, for a look at the present state.
  static binder_status_t counts(AParcel* out) {
    int32_t tokens = 0;
    int32_t held = 0;
    {
      std::lock_guard<std::mutex> lock(state().mu);
      tokens = state().live_tokens;
      held = state().held.countLocked();
    }
    if (binder_status_t s = AParcel_writeInt32(out, tokens); s != STATUS_OK) return s;
    return AParcel_writeInt32(out, held);
  }

  static binder_status_t record(const AParcel* in) {
    State& st = state();
    int32_t sequence = 0;
    if (binder_status_t s = AParcel_readInt32(in, &sequence); s != STATUS_OK) return s;
    // exchange returns the previous value, so true means another call was between this line and
    // the store below. If A and B overlap, A gets false, B gets true, and overlaps becomes 1.
    const bool overlapped = st.recording.exchange(true);
    sched_yield();  // widen the window in which a second concurrent call would be seen
    {
      std::lock_guard<std::mutex> lock(st.mu);
      if (overlapped) ++st.overlaps;
      st.records.push_back(sequence);
    }
    // Cleared and announced before the optional hold, so waitRecords can already see this record
    // while its handler is still waiting.
    st.recording.store(false);
    st.changed.notify_all();
    // A handler that holds when asked to, so that the calls behind it stay queued until the
    // test releases them (the padding after the flag is only there to be carried).
    int32_t hold = 0;
    // A call that carries only a sequence number makes this read fail; that is not an error but
    // means no hold.
    if (AParcel_readInt32(in, &hold) == STATUS_OK && hold == 1) {
      std::unique_lock<std::mutex> lock(st.mu);
      // The flag is tested before sleeping, so a release that came earlier lets the call straight
      // through.
      st.changed.wait_for(lock, kSafetyWait, [&] { return st.records_released; });
    }
    return STATUS_OK;
  }

  static binder_status_t releaseRecords() {
    State& st = state();
    {
      std::lock_guard<std::mutex> lock(st.mu);
      // Stays true from here on: one release frees the calls now holding and those that ask to
      // hold later.
      st.records_released = true;
    }
    st.changed.notify_all();
    return STATUS_OK;
  }

  // count is a minimum, not a limit: the reply carries every record stored so far, in order of
  // arrival, after the number of overlaps.
  static binder_status_t waitRecords(const AParcel* in, AParcel* out) {
    int32_t count = 0;
    if (binder_status_t s = AParcel_readInt32(in, &count); s != STATUS_OK) return s;
    State& st = state();
    std::unique_lock<std::mutex> lock(st.mu);
    st.changed.wait_for(lock, kSafetyWait,
                        [&] { return static_cast<int32_t>(st.records.size()) >= count; });
    const int32_t overlaps = st.overlaps;
    // Copied so that other record calls can append, and perhaps reallocate the vector, while the
    // reply is written.
    const std::vector<int32_t> records = st.records;
    lock.unlock();
    if (binder_status_t s = AParcel_writeInt32(out, overlaps); s != STATUS_OK) return s;
    return AParcel_writeInt32Array(out, records.data(), static_cast<int32_t>(records.size()));
  }

  static binder_status_t callerIdentity(AParcel* out) {
    if (binder_status_t s = AParcel_writeInt32(out, static_cast<int32_t>(AIBinder_getCallingUid()));
        s != STATUS_OK) {
      return s;
    }
    if (binder_status_t s = AParcel_writeInt32(out, AIBinder_getCallingPid()); s != STATUS_OK) {
      return s;
    }
    // The service's own pid comes last, so a test can compare it with the caller's pid.
    return AParcel_writeInt32(out, getpid());
  }

  static binder_status_t block(const AParcel* in) {
    ndk::SpAIBinder callback;
    if (binder_status_t s = AParcel_readStrongBinder(in, callback.getR()); s != STATUS_OK) return s;
    ndk::ScopedAParcel reply;
    // Tells the test that the call has arrived before the thread stops for good. The block call
    // itself is never answered, so its caller is left waiting when the process is killed.
    if (binder_status_t s = call(callback.get(), callbackClass(), kNotifyBlocked, nullptr, &reply);
        s != STATUS_OK) {
      return s;
    }
    // pause returns after a signal handler has run, hence the loop.
    for (;;) pause();  // until the test kills this process
  }

  static binder_status_t bigReply(const AParcel* in, AParcel* out) {
    int32_t size = 0;
    if (binder_status_t s = AParcel_readInt32(in, &size); s != STATUS_OK) return s;
    // Checked before the cast, as -1 would turn into an enormous size_t and an impossible
    // allocation.
    if (size < 0) return STATUS_BAD_VALUE;
    const std::vector<int8_t> bytes(static_cast<size_t>(size), 7);
    return AParcel_writeByteArray(out, bytes.data(), size);
  }

  // Makes a nested call: this handler's thread waits for the other service's echo before it can
  // answer its own caller.
  static binder_status_t forwardEcho(const AParcel* in, AParcel* out) {
    ndk::SpAIBinder service;
    int32_t value = 0;
    if (binder_status_t s = AParcel_readStrongBinder(in, service.getR()); s != STATUS_OK) return s;
    if (binder_status_t s = AParcel_readInt32(in, &value); s != STATUS_OK) return s;
    ndk::ScopedAParcel reply;
    binder_status_t s = call(
        service.get(), serviceClass(), kEcho,
        [&](AParcel* p) {
          binder_status_t w = AParcel_writeInt32(p, value);
          return w != STATUS_OK ? w : AParcel_writeString(p, "forwarded", 9);
        },
        &reply);
    if (s != STATUS_OK) return s;
    int32_t echoed = 0;
    // Only the number is taken from the inner reply; the text behind it is left unread.
    if (s = AParcel_readInt32(reply.get(), &echoed); s != STATUS_OK) return s;
    return AParcel_writeInt32(out, echoed);
  }

  static binder_status_t rendezvous(const AParcel* in, AParcel* out) {
    int32_t n = 0;
    if (binder_status_t s = AParcel_readInt32(in, &n); s != STATUS_OK) return s;
    State& st = state();
    std::unique_lock<std::mutex> lock(st.mu);
    ++st.rendezvous;
    st.changed.notify_all();
    // Each caller keeps its thread until n have arrived, so in a fresh process an answer of 1
    // proves n handlers ran at once. With n = 4 and only three threads, the fourth call cannot
    // start, and the waiting ones time out and answer 0.
    const bool met = st.changed.wait_for(lock, kSafetyWait, [&] { return st.rendezvous >= n; });
    lock.unlock();
    return AParcel_writeInt32(out, met ? 1 : 0);
  }

  static binder_status_t extraService(const AParcel* in, AParcel* out) {
    int32_t i = 0;
    if (binder_status_t s = AParcel_readInt32(in, &i); s != STATUS_OK) return s;
    // Read without a lock, which holds only because main fills the vector before any serving
    // starts.
    const std::vector<ndk::SpAIBinder>& extra = state().extra_services;
    // The negative case is tested first because the cast would turn it into a huge index.
    if (i < 0 || static_cast<size_t>(i) >= extra.size()) return STATUS_BAD_VALUE;
    return AParcel_writeStrongBinder(out, extra[static_cast<size_t>(i)].get());
  }

  // Looks the name up from inside this process. Asked for an instance published here, the final
  // number tells whether the lookup gave the object itself (0) or a proxy (1).
  static binder_status_t checkServiceFor(const AParcel* in, AParcel* out) {
    std::string instance;
    if (binder_status_t s = readString(in, &instance); s != STATUS_OK) return s;
    ndk::SpAIBinder found = checkService(instance.c_str());
    if (binder_status_t s = AParcel_writeStrongBinder(out, found.get()); s != STATUS_OK) return s;
    return AParcel_writeInt32(out, found.get() == nullptr ? -1 : AIBinder_isRemote(found.get()));
  }

  static binder_status_t sendOneways(const AParcel* in, AParcel* out) {
    ndk::SpAIBinder callback;
    int32_t n = 0;
    int32_t padding = 0;
    if (binder_status_t s = AParcel_readStrongBinder(in, callback.getR()); s != STATUS_OK) return s;
    if (binder_status_t s = AParcel_readInt32(in, &n); s != STATUS_OK) return s;
    // The padding is optional: when absent or negative it counts as 0, and each call then carries
    // only its index.
    if (AParcel_readInt32(in, &padding) != STATUS_OK || padding < 0) padding = 0;
    const std::vector<int8_t> bytes(static_cast<size_t>(padding));
    std::vector<int32_t> refused;  // no room for them at the callback's process
    for (int32_t i = 0; i < n; ++i) {
      ndk::ScopedAParcel reply;
      binder_status_t s = call(
          callback.get(), callbackClass(), kOnRecord,
          [&](AParcel* p) {
            binder_status_t w = AParcel_writeInt32(p, i);
            if (w != STATUS_OK || padding == 0) return w;
            return AParcel_writeByteArray(p, bytes.data(), padding);
          },
          &reply, FLAG_ONEWAY);
      // A refused call is noted and the loop goes on, so room that appears later can still be
      // used; any other error ends it. With n = 5 and calls 3 and 4 refused, the reply is {3, 4}.
      if (s == STATUS_FAILED_TRANSACTION) {
        refused.push_back(i);
      } else if (s != STATUS_OK) {
        return s;
      }
    }
    return AParcel_writeInt32Array(out, refused.data(), static_cast<int32_t>(refused.size()));
  }
};

// Serves on this thread's own event loop, as a daemon with a loop of its own does.
[[noreturn]] void serveByPolling() {
  // Taken from the calling thread, which main makes the main thread; onTransact compares every
  // call against it.
  state().loop_thread = std::this_thread::get_id();
  int fd = -1;
  // Polling failures exit with 4, which keeps them apart from the 3 of a failed publish.
  if (ABinderProcess_setupPolling(&fd) != STATUS_OK || fd < 0) {
    std::fprintf(stderr, "setupPolling failed\n");
    std::exit(4);
  }
  for (;;) {
    pollfd polled{fd, POLLIN, 0};
    // Waits without a time limit. An interrupting signal is no failure, so the loop starts over.
    if (::poll(&polled, 1, -1) < 0) {
      if (errno == EINTR) continue;
      std::exit(4);
    }
    if (ABinderProcess_handlePolledCommands() != STATUS_OK) {
      std::fprintf(stderr, "handlePolledCommands failed\n");
      std::exit(4);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <instance> [max-threads] [extra...]\n", argv[0]);
    return 2;
  }
  // Publishes, then serves only once SIGUSR1 comes (a daemon that is slow to start its pool).
  // Blocked before any thread starts, so that every thread of the process leaves it to sigwait.
  bool serve_on_signal = false;
  // Options begin at argv[3], since argv[2] is taken as the thread count. This needs a pass of its
  // own because the mask must be set before the arguments are handled in full.
  for (int i = 3; i < argc; ++i) serve_on_signal |= std::string(argv[i]) == kServeOnSignalFlag;
  sigset_t serve_signal;
  sigemptyset(&serve_signal);
  sigaddset(&serve_signal, SIGUSR1);
  // Threads inherit the mask of their creator. Blocking also makes an early SIGUSR1 stay pending;
  // its default action would kill the process.
  if (serve_on_signal) pthread_sigmask(SIG_BLOCK, &serve_signal, nullptr);
  if (argc > 2) setMaxThreads(static_cast<uint32_t>(std::atoi(argv[2])));
  // A dump writes the daemon's pid and its arguments into the caller's descriptor.
  AIBinder_Class_setOnDump(
      const_cast<AIBinder_Class*>(serviceClass()),
      [](AIBinder*, int fd, const char** args, uint32_t count) -> binder_status_t {
        std::string text = "dump of " + std::to_string(::getpid());
        // The callback is set on the class, so the extra services dump the same way. With
        // arguments a and b the text is "dump of <pid> a b".
        for (uint32_t i = 0; i < count; ++i) text += std::string(" ") + args[i];
        const bool whole =
            ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        return whole ? STATUS_OK : STATUS_UNKNOWN_ERROR;
      });
  // The main instance comes first and the extras follow in argument order, which is also the order
  // of publishing.
  std::vector<std::pair<std::string, ndk::SpAIBinder>> published{
      {argv[1], makeBinder(serviceClass(), std::make_unique<EchoService>())}};
  std::vector<std::string> finds;
  const std::string find_flag = "--find=";
  bool poll_loop = false;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--poll") {
      poll_loop = true;
      continue;
    }
    if (arg == kServeOnSignalFlag) continue;  // handled above
    // Searching backwards from position 0 makes this a test for the prefix alone: "--find=svc"
    // leaves "svc".
    if (arg.rfind(find_flag, 0) == 0) {
      finds.push_back(arg.substr(find_flag.size()));
      continue;
    }
    ndk::SpAIBinder extra = makeBinder(serviceClass(), std::make_unique<EchoService>());
    // Copied here before the move below empties the local. Flags take no index: with "main 4 a
    // --poll b", kExtraService 0 is a and 1 is b.
    state().extra_services.push_back(extra);
    published.emplace_back(arg, std::move(extra));
  }
  for (const auto& [instance, binder] : published) {
    const binder_exception_t status = publishService(binder.get(), instance.c_str());
    if (status != EX_NONE) {
      std::fprintf(stderr, "publish failed: %d\n", status);
      return 3;
    }
  }
  std::printf("ready\n");
  // stdout is fully buffered when it is a pipe, and main does not return after this, so without
  // the flush the test would wait for a line still in the buffer.
  std::fflush(stdout);
  if (serve_on_signal) {
    int signal = 0;
    // Takes the signal even if it was sent earlier, as the mask has kept it pending.
    sigwait(&serve_signal, &signal);
  }
  // Does not return, so with --poll the names given by --find are not looked up.
  if (poll_loop) serveByPolling();
  if (!finds.empty()) {
    // waitForService can block this thread, so the pool is started first to answer calls in the
    // meantime, including those of a peer looking for this daemon.
    startThreadPool();
    for (const std::string& instance : finds) {
      ndk::SpAIBinder found = waitForService(instance.c_str());
      // Locked only after the wait, so handlers that need mu are not held up by a slow lookup.
      std::lock_guard<std::mutex> lock(state().mu);
      state().found.push_back(std::move(found));
    }
  }
  joinThreadPool();
}
