// The transport's costs, side by side in one run, as one table of ratios (docs/benchmarks.md).
//
// Each cross-process row is measured against a raw Unix-socket equivalent of the same bytes
// between the same two kinds of process: a raw peer forked at start (before any thread) and a
// binder daemon, this same program started with --serve. Codec rows compare encode plus decode
// with a memcpy of the bytes they produce; the local rows compare the library's proxy and stub
// on a local object with a bare local binder transaction.
//
//   zeld_transport_bench [--quick] [benchmark flags]   the benchmarks, then the table
//   zeld_transport_bench --serve <instance>            the daemon (internal)
//   zeld_transport_bench --client <instance> <start_ns> <ms>   one concurrent client (internal)
//   zeld_transport_bench --codec-loop <nlp|nested|ap> <n>  for callgrind: n encode+decode rounds
//   zeld_transport_bench --local-loop <library|bare> <n>  for callgrind: n calls on a local object
//   zeld_transport_bench --oneway-flood [calls KiB ms]  one run of large oneway calls against a
//                                                       slow handler (default 400, 256, 2)
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <aidl/vendor/tavlo/hardware/zeld/NlpLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/WlanApLocationInfo.h>
#include <aidl/vendor/tavlo/hardware/zeld/WlanScanInfo.h>
#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_manager.h>
#include <android/binder_parcel.h>
#include <android/binder_process.h>
#include <android/binder_stability.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <zeld/testing/quiet_services.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bindings/codec.h"

// Handed to posix_spawn, so a child gets the environment as it stands at the spawn.
// BINDER_HOST_DIR therefore has to be set before spawnSelf runs, and the daemon and the clients
// then inherit the same value.
extern char** environ;

namespace zeld = aidl::vendor::tavlo::hardware::zeld;

namespace {

// ---- Sizes of the rows ----------------------------------------------------------------------

constexpr size_t kPingRequest = 68;  // interface token (40) + 7 int32
// One int32, which is what the kPing handler writes. The raw peers send the same four bytes.
constexpr size_t kPingReply = 4;
// Has to agree with the count given to writeInts in the oneway rows: 40 + 6 * 4 = 64. If one
// changes alone, the raw and binder streams no longer carry the same bytes.
constexpr size_t kOnewayRequest = 64;  // interface token (40) + 6 int32
// The body alone. The raw peer moves exactly these 524288 bytes, while the binder request carries
// its token and the array length on top.
constexpr size_t kBulkBytes = 512 * 1024;
// Fixes both the length of the streams and the prefix the raw stream peer expects, so it must not
// change once that peer is forked.
size_t gStreamCalls = 100000;  // --quick: fewer
int gClientMs = 1000;

// The length of this name is part of the measurement: a longer or shorter descriptor changes the
// token, and kPingRequest and kOnewayRequest would have to follow.
constexpr char kPingDescriptor[] = "bench.IPing";  // 11 characters: a 40-byte token
constexpr char kPingInstance[] = "bench.IPing/default";
constexpr char kLbsInstance[] = "bench.IZeldLbs/default";
// 1310720 bytes, larger than one 512 KiB body, so a bulk write need not alternate with the reader
// for every small piece. It is a request to the kernel, which may cap it at its own limit.
constexpr int kSocketBuffer = 1024 * 1024 + 256 * 1024;

// Sender and handler are the same program, so these numbers need to agree only within this file.
// kCount and kFlood are sent oneway and leave the reply alone; the others answer with at least one
// int32.
enum : transaction_code_t {
  kPing = 1,
  kCount = 2,
  kSync = 3,
  kBulk = 4,
  kFlood = 5,         // oneway: int32 sequence, int32 ms the handler takes, byte[] padding
  kFloodRecords = 6,  // int32 count -> int32 overlaps, int32 records, the records (once arrived)
};

// ---- I/O helpers for the raw peers ----------------------------------------------------------

bool readFull(int fd, void* buffer, size_t size) {
  auto* p = static_cast<uint8_t*>(buffer);
  // A stream socket may hand over fewer bytes than asked for, so the loop goes on until the whole
  // size has arrived. A size of 0 succeeds without a read.
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    // Zero means the other end closed, which counts as failure even if part of the message had
    // arrived. A read interrupted by a signal is simply tried again.
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Counterpart of readFull: a write may take only part of the buffer, and the loop sends the rest.
// False means that the message may have gone out in part, so the stream can no longer be relied on
// to start at a message boundary.
bool writeFull(int fd, const void* buffer, size_t size) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A raw peer: a child on a socketpair that reads `request` bytes (after `prefix` more) and
// answers `reply` bytes, until the socket closes.
int forkRawPeer(size_t prefix, size_t request, size_t reply) {
  // fds[0] stays with the parent and fds[1] goes to the child. SOCK_CLOEXEC keeps the sockets out
  // of the daemon and the clients, which are spawned later through exec.
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) std::abort();
  for (int fd : fds) {
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSocketBuffer, sizeof kSocketBuffer);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kSocketBuffer, sizeof kSocketBuffer);
  }
  // The child goes on without exec and allocates memory, which is sound only while this process
  // has a single thread: a lock held by another thread at the fork would stay locked in the child.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Sized for the larger of prefix and request. For the full stream that is 100000 * 64 =
    // 6400000 bytes, so one read can take whatever the socket holds.
    std::vector<uint8_t> in(std::max<size_t>(std::max(prefix, request), 1));
    std::vector<uint8_t> out(reply, 0x5a);
    for (;;) {
      // The prefix (a stream of oneway messages) is read in large blocks, as a server would.
      size_t left = prefix;
      // Counts bytes, not messages. The min keeps a read from running into the request that
      // follows the prefix, which readFull has to find whole.
      while (left > 0) {
        const ssize_t n = ::read(fds[1], in.data(), std::min(left, in.size()));
        // The parent closing its end, by exiting for instance, is how a peer is told to stop.
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        if (n <= 0) ::_exit(0);
        left -= static_cast<size_t>(n);
      }
      if (!readFull(fds[1], in.data(), request) || !writeFull(fds[1], out.data(), out.size())) {
        ::_exit(0);
      }
    }
  }
  ::close(fds[1]);
  return fds[0];
}

// The parent's ends of the three socketpairs, set in main before any benchmark runs. Each has its
// own peer, because a peer's prefix, request and reply sizes are fixed at the fork.
int gRawPing = -1;
int gRawStream = -1;
int gRawBulk = -1;

// ---- The bench's own binder class (NDK C API, as a device's code would use it) ---------------

struct PingState {
  // Guards all the fields below. Handlers may run on several threads of the daemon's pool, and the
  // waiting calls kSync and kFloodRecords share the state with them.
  std::mutex mu;
  std::condition_variable changed;
  // The kCount calls run since the last kSync, which sets it back to zero. A second sender running
  // at the same time would mix its calls into this number.
  int64_t count = 0;
  // The flood's calls, in the order their handlers ran, and how many ran at once with another.
  std::vector<int32_t> records;
  // Handlers between their first and second lock in kFlood. A handler that finds another one here
  // on entry adds one to overlaps.
  int running = 0;
  int32_t overlaps = 0;
};

// The args given to AIBinder_new become the binder's user data unchanged, so pingTransact finds
// the PingState itself. The binder does not own it, which is why pingDestroy frees nothing and why
// each PingState here is static.
void* pingCreate(void* args) { return args; }
void pingDestroy(void*) {}

// Runs in the daemon for the cross-process rows and in this process for the local ones. Any status
// other than STATUS_OK reaches a two-way caller as the result of its transaction; a oneway caller
// does not see it.
binder_status_t pingTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                             AParcel* out) {
  auto* state = static_cast<PingState*>(AIBinder_getUserData(binder));
  switch (code) {
    case kPing:
      return AParcel_writeInt32(out, 0);
    case kCount: {
      std::lock_guard<std::mutex> lock(state->mu);
      // Waking the waiter on each call would add its cost to the stream being measured, so it
      // happens once in 1024 calls. kSync does not depend on it for the rest: of 100000 calls, the
      // last 672 come after the 97th wake-up.
      if (++state->count % 1024 == 0) state->changed.notify_all();
      return STATUS_OK;
    }
    case kSync: {
      // Answers once every oneway call sent before it has run.
      int64_t expected = 0;
      if (binder_status_t s = AParcel_readInt64(in, &expected); s != STATUS_OK) return s;
      std::unique_lock<std::mutex> lock(state->mu);
      while (state->count < expected) {
        // The short timeout finds the calls counted since the last wake-up, at the price of up to
        // about a millisecond at the end of a stream. The lock is released while waiting, so the
        // kCount handlers can go on.
        state->changed.wait_for(lock, std::chrono::milliseconds(1));
      }
      // The next iteration counts from zero, so its expected value is only its own calls.
      state->count = 0;
      return AParcel_writeInt32(out, 0);
    }
    case kBulk: {
      // Kept per thread, so after the first call the storage is there and the row times the
      // transfer and the copy out of the parcel, not the allocation.
      thread_local std::vector<int8_t> bytes;
      auto allocator = [](void* data, int32_t length, int8_t** buffer) {
        auto* v = static_cast<std::vector<int8_t>*>(data);
        // A null array is announced with length -1. Refusing it here makes the read fail, and the
        // handler returns that status.
        if (length < 0) return false;
        v->resize(static_cast<size_t>(length));
        *buffer = v->data();
        return true;
      };
      if (binder_status_t s = AParcel_readByteArray(in, &bytes, allocator); s != STATUS_OK) {
        return s;
      }
      // Replies with the size received. This also makes the reply four bytes long, like the raw
      // peer's.
      return AParcel_writeInt32(out, static_cast<int32_t>(bytes.size()));
    }
    case kFlood: {
      int32_t sequence = 0;
      int32_t ms = 0;
      thread_local std::vector<int8_t> padding;
      auto allocator = [](void* data, int32_t length, int8_t** buffer) {
        auto* v = static_cast<std::vector<int8_t>*>(data);
        if (length < 0) return false;
        v->resize(static_cast<size_t>(length));
        *buffer = v->data();
        return true;
      };
      binder_status_t s = AParcel_readInt32(in, &sequence);
      if (s == STATUS_OK) s = AParcel_readInt32(in, &ms);
      if (s == STATUS_OK) s = AParcel_readByteArray(in, &padding, allocator);
      if (s != STATUS_OK) return s;
      {
        // Held only for the bookkeeping. If it were kept during the sleep below, a second handler
        // would be stuck here and overlaps could never be seen.
        std::lock_guard<std::mutex> lock(state->mu);
        if (++state->running > 1) ++state->overlaps;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      std::lock_guard<std::mutex> lock(state->mu);
      --state->running;
      // Recorded after the sleep, when the handler is nearly done. The list is therefore the order
      // in which calls finished, which matches the order they were sent in only if they ran one
      // after another.
      state->records.push_back(sequence);
      state->changed.notify_all();
      return STATUS_OK;
    }
    case kFloodRecords: {
      // Answers once `count` flood calls have run (or after 10 s), and starts the next flood.
      int32_t count = 0;
      if (binder_status_t s = AParcel_readInt32(in, &count); s != STATUS_OK) return s;
      std::unique_lock<std::mutex> lock(state->mu);
      // The timeout keeps a lost call from blocking the caller for good: the reply then holds
      // fewer records than asked for, and onewayFlood reports the difference. With the defaults,
      // 400 calls of 2 ms need about 0.8 s, well inside the limit.
      state->changed.wait_for(lock, std::chrono::seconds(10),
                              [&] { return state->records.size() >= static_cast<size_t>(count); });
      std::vector<int32_t> records;
      // Takes the list and leaves an empty one for the next flood. The reply can then be written
      // without the lock.
      records.swap(state->records);
      const int32_t overlaps = state->overlaps;
      state->overlaps = 0;
      lock.unlock();
      // The order here is the one onewayFlood reads: overlaps, then the number of records, then
      // the records.
      binder_status_t s = AParcel_writeInt32(out, overlaps);
      if (s == STATUS_OK) s = AParcel_writeInt32(out, static_cast<int32_t>(records.size()));
      for (size_t i = 0; s == STATUS_OK && i < records.size(); ++i) {
        s = AParcel_writeInt32(out, records[i]);
      }
      return s;
    }
  }
  return STATUS_UNKNOWN_TRANSACTION;
}

// Defined once per process and shared by the local objects and the proxies. A remote binder has to
// be associated with it before a transaction can be prepared, since the class supplies the
// interface token.
const AIBinder_Class* pingClass() {
  static const AIBinder_Class* const clazz =
      AIBinder_Class_define(kPingDescriptor, pingCreate, pingDestroy, pingTransact);
  return clazz;
}

// One transaction on `binder`; `write` fills the request after the token.
template <typename Write>
binder_status_t transact(AIBinder* binder, transaction_code_t code, binder_flags_t flags,
                         Write write) {
  // AIBinder_prepareTransaction creates the request and writes the token, so the write callback
  // adds only the arguments.
  AParcel* in = nullptr;
  if (binder_status_t s = AIBinder_prepareTransaction(binder, &in); s != STATUS_OK) return s;
  if (binder_status_t s = write(in); s != STATUS_OK) {
    // Until AIBinder_transact takes the request over, it belongs to this function and has to be
    // deleted here.
    AParcel_delete(in);
    return s;
  }
  AParcel* out = nullptr;
  const binder_status_t s = AIBinder_transact(binder, code, &in, &out, flags);
  // The reply is dropped and only the status returned. A caller that needs the reply's contents,
  // as onewayFlood does for its records, has to make the transaction itself.
  AParcel_delete(out);
  return s;
}

// Writes 0 to count - 1, four bytes each. The values do not matter, only the size: 7 of them bring
// a ping to 40 + 28 = 68 bytes.
binder_status_t writeInts(AParcel* in, int count) {
  for (int i = 0; i < count; ++i) {
    if (binder_status_t s = AParcel_writeInt32(in, i); s != STATUS_OK) return s;
  }
  return STATUS_OK;
}

binder_status_t ping(AIBinder* binder) {
  return transact(binder, kPing, FLAG_PRIVATE_VENDOR, [](AParcel* in) { return writeInts(in, 7); });
}

// ---- Processes --------------------------------------------------------------------------------

std::string gSelf;
// Set only if this process made the directory itself. An empty string means the caller supplied
// BINDER_HOST_DIR, and that directory is not removed at the end.
std::string gSocketDir;
pid_t gDaemon = -1;

// Starts this program again with the given arguments and returns its pid, which the caller has to
// wait for. With a stdout_fd, the child's standard output goes into a pipe whose read end the
// caller receives and closes; without one, the child shares this process's output.
pid_t spawnSelf(const std::vector<std::string>& args, int* stdout_fd) {
  std::vector<std::string> argv = {gSelf};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // The pointers are taken after argv is complete, because a vector that grows moves its strings
  // and would leave them dangling.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int fds[2] = {-1, -1};
  if (stdout_fd != nullptr) {
    // O_CLOEXEC keeps both ends out of other children. If a later client inherited a write end,
    // the reader would not see the end of one client's output until that other one had exited too.
    // The copy made by dup2 as descriptor 1 does not carry the flag and survives the exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, gSelf.c_str(), &actions, nullptr, raw.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  if (stdout_fd != nullptr) {
    ::close(fds[1]);
    *stdout_fd = fds[0];
  }
  return pid;
}

// Looked up once and kept for the life of the process, so the reference is deliberately not given
// back. Waiting for the service also covers the time the daemon needs to start and register.
AIBinder* pingService() {
  static AIBinder* const binder = [] {
    AIBinder* b = AServiceManager_waitForService(kPingInstance);
    if (b == nullptr || !AIBinder_associateClass(b, pingClass())) std::abort();
    return b;
  }();
  return binder;
}

// May hold null if fromBinder cannot make an interface, which is why main and LibraryRecordCall
// test it. The first result is kept, null or not.
std::shared_ptr<zeld::IZeldLbs> lbsService() {
  static const std::shared_ptr<zeld::IZeldLbs> lbs = [] {
    ndk::SpAIBinder b(AServiceManager_waitForService(kLbsInstance));
    return zeld::IZeldLbs::fromBinder(b);
  }();
  return lbs;
}

int serve(const char* instance_prefix) {
  (void)instance_prefix;
  // Static because the binder holds only a raw pointer to it and handlers use it until the process
  // ends.
  static PingState state;
  ndk::SpAIBinder ping(AIBinder_new(pingClass(), &state));
  auto lbs = ndk::SharedRefBase::make<zeld::QuietIZeldLbs>();
  // Leaves room for 16 concurrent clients by default, the largest count registered in main.
  // BENCH_THREADS changes it without a rebuild.
  ABinderProcess_setThreadPoolMaxThreadCount(
      std::getenv("BENCH_THREADS") ? std::atoi(std::getenv("BENCH_THREADS")) : 16);
  if (AServiceManager_addService(ping.get(), kPingInstance) != EX_NONE) return 3;
  if (AServiceManager_addService(lbs->asBinder().get(), kLbsInstance) != EX_NONE) return 3;
  // Gives the main thread to the pool. The daemon normally stays here until the parent sends
  // SIGTERM.
  ABinderProcess_joinThreadPool();
  return 0;
}

// CLOCK_MONOTONIC is shared by the processes of one machine, so the start time computed in
// ConcurrentClients means the same instant in each client.
int64_t monotonicNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// One of the concurrent clients: two-way pings from `start_ns` for `ms`; prints calls and ns.
int client(long long start_ns, int ms) {
  AIBinder* binder = pingService();
  // One untimed call connects to the service and shows that it answers before the common start.
  if (ping(binder) != STATUS_OK) return 1;
  while (monotonicNs() < start_ns) std::this_thread::sleep_for(std::chrono::microseconds(200));
  const int64_t begin = monotonicNs();
  const int64_t end = begin + static_cast<int64_t>(ms) * 1000000;
  long long calls = 0;
  int64_t now = begin;
  while (now < end) {
    if (ping(binder) != STATUS_OK) return 1;
    ++calls;
    now = monotonicNs();
  }
  // The rate is based on the time really taken, which runs a little past ms because the last call
  // is allowed to finish. ConcurrentClients parses this line, so nothing else may go to standard
  // output in this mode.
  std::printf("%lld %lld\n", calls, static_cast<long long>(now - begin));
  return 0;
}

// ---- The oneway flood ---------------------------------------------------------------------

// `calls` oneway calls of `kib` KiB each, as fast as they go, to a handler that takes `ms`; then
// a two-way ping and a two-way call that answers once every call that went has run, with the
// order they ran in. Prints what went, what was refused and why, and the times; exits 1 if a call
// failed otherwise, one that went was lost or reordered, or the connection did not survive.
int onewayFlood(int calls, int kib, int ms) {
  // The first ping makes sure the connection works before the flood, so that a later failure can
  // be put down to the flood.
  AIBinder* binder = pingService();
  if (ping(binder) != STATUS_OK) return 1;
  // Shared by all the calls; each one copies it into its own request. The defaults offer 400 * 256
  // KiB, or 100 MiB, to a handler that needs at least 0.8 s for it if it takes one call at a time.
  const std::vector<int8_t> padding(static_cast<size_t>(kib) * 1024, 0x33);
  std::vector<int32_t> went;
  std::vector<int32_t> refused;
  std::map<binder_status_t, int> other;
  int64_t longest_ok = 0;
  int64_t longest_refused = 0;
  const int64_t begin = monotonicNs();
  for (int32_t i = 0; i < calls; ++i) {
    const int64_t t0 = monotonicNs();
    const binder_status_t s =
        transact(binder, kFlood, FLAG_ONEWAY | FLAG_PRIVATE_VENDOR, [&](AParcel* in) {
          binder_status_t w = AParcel_writeInt32(in, i);
          if (w == STATUS_OK) w = AParcel_writeInt32(in, ms);
          if (w != STATUS_OK) return w;
          return AParcel_writeByteArray(in, padding.data(), static_cast<int32_t>(padding.size()));
        });
    const int64_t took = monotonicNs() - t0;
    // STATUS_OK for a oneway call says that it was accepted, not that it ran. Whether it ran is
    // settled later by comparing went with the daemon's records.
    if (s == STATUS_OK) {
      went.push_back(i);
      longest_ok = std::max(longest_ok, took);
    } else if (s == STATUS_FAILED_TRANSACTION) {
      // A refusal is an allowed outcome and does not change the exit code. Its duration shows how
      // long the sender was held up before it was turned away.
      refused.push_back(i);
      longest_refused = std::max(longest_refused, took);
    } else {
      ++other[s];
    }
  }
  const int64_t sent = monotonicNs();
  // Sent while accepted calls may still be queued, to show that two-way calls get through after
  // the flood.
  const binder_status_t after = ping(binder);
  // The records: a two-way call the daemon answers once every call that went has run.
  AParcel* in = nullptr;
  AParcel* out = nullptr;
  // Written out instead of using transact, because the reply has to be read. It asks for as many
  // records as calls went, so refused ones are not waited for.
  binder_status_t s = AIBinder_prepareTransaction(binder, &in);
  if (s == STATUS_OK) s = AParcel_writeInt32(in, static_cast<int32_t>(went.size()));
  if (s == STATUS_OK) s = AIBinder_transact(binder, kFloodRecords, &in, &out, FLAG_PRIVATE_VENDOR);
  if (s != STATUS_OK) AParcel_delete(in);
  const int64_t drained = monotonicNs();
  // The -1 values stay in the printout if the records call fails, which tells a failed call from a
  // run with no records.
  int32_t overlaps = -1;
  int32_t count = -1;
  std::vector<int32_t> records;
  if (s == STATUS_OK) s = AParcel_readInt32(out, &overlaps);
  if (s == STATUS_OK) s = AParcel_readInt32(out, &count);
  for (int32_t i = 0; s == STATUS_OK && i < count; ++i) {
    int32_t r = 0;
    s = AParcel_readInt32(out, &r);
    records.push_back(r);
  }
  AParcel_delete(out);
  const bool alive = AIBinder_isAlive(binder);

  int others = 0;
  for (const auto& [status, n] : other) others += n;
  // Comparing the whole lists catches a lost, repeated or reordered call at once. If 0, 1 and 3
  // went and the daemon recorded 0, 3, 1, the result is false.
  const bool in_order = s == STATUS_OK && records == went;
  std::printf("oneway flood: %d calls of %d KiB, handler %d ms, %zu-byte frames\n", calls, kib, ms,
              padding.size());
  std::printf("  went          %zu (longest send %.2f ms)\n", went.size(), longest_ok / 1e6);
  std::printf("  refused       %zu with STATUS_FAILED_TRANSACTION (longest wait %.2f ms)",
              refused.size(), longest_refused / 1e6);
  if (!refused.empty()) std::printf(", first at call %d", refused.front());
  std::printf("\n");
  std::printf("  other errors  %d", others);
  for (const auto& [status, n] : other) std::printf(" (status %d: %d)", status, n);
  std::printf("\n");
  std::printf("  ran           %d of those that went, %s, %d overlapping\n", count,
              in_order ? "none lost, in order" : "LOST OR OUT OF ORDER", overlaps);
  std::printf("  after         two-way ping %s, records call %s, binder %s\n",
              after == STATUS_OK ? "ok" : "FAILED", s == STATUS_OK ? "ok" : "FAILED",
              alive ? "alive" : "DEAD");
  std::printf("  time          %.1f ms sending, %.1f ms until every call that went had run\n",
              (sent - begin) / 1e6, (drained - begin) / 1e6);
  // Overlaps are printed but do not decide the exit code. Refused calls do not either.
  return others == 0 && in_order && after == STATUS_OK && alive ? 0 : 1;
}

// ---- Records for the codec rows --------------------------------------------------------------

zeld::NlpLocation sampleNlp() {
  zeld::NlpLocation nlp;
  nlp.value1 = 1700000000000;
  nlp.value2 = 48.8566;
  nlp.value3 = 2.3522;
  nlp.value4 = 35.0;
  nlp.value5 = 12.5f;
  nlp.value8 = 3;
  nlp.value14 = u'N';
  return nlp;
}

// The large nested record: 256 scans, each with two nested bit strings.
std::vector<zeld::WlanScanInfo> sampleNested() {
  // The 256 elements make the nested encoding large enough to be timed in microseconds. Strings of
  // 17 and 2 characters put both a longer and a very short one into each record.
  std::vector<zeld::WlanScanInfo> scans(256);
  for (size_t i = 0; i < scans.size(); ++i) {
    scans[i].value1 = static_cast<int32_t>(i);
    scans[i].value2 = -70;
    scans[i].wlanApRequestLocInfo.lppeBitString1.value1 = 48;
    scans[i].wlanApRequestLocInfo.lppeBitString1.value2 = "a4:5e:60:c1:22:0f";
    scans[i].wlanApRequestLocInfo.value2 = true;
    scans[i].wlanApRequestLocInfo.lppeBitString3.value1 = 16;
    scans[i].wlanApRequestLocInfo.lppeBitString3.value2 = "5g";
  }
  return scans;
}

// 256 access points, each with a short string in its bit string.
std::vector<zeld::WlanApLocationInfo> sampleApInfos() {
  std::vector<zeld::WlanApLocationInfo> aps(256);
  for (size_t i = 0; i < aps.size(); ++i) {
    aps[i].value1 = true;
    aps[i].value2 = u'W';
    aps[i].value3 = static_cast<int32_t>(i);
    aps[i].lppeBitString.value1 = 24;
    // From "ap0" to "ap255", so three to five characters, short enough for the small-string
    // storage of the common standard libraries.
    aps[i].lppeBitString.value2 = "ap" + std::to_string(i);
    aps[i].value8 = -60;
  }
  return aps;
}

// Writes the value from position 0, rewinds and reads it into back. Callers keep the parcel and
// back from round to round, so what they have allocated can be used again. A failure aborts, since
// a codec that stopped early would give a meaninglessly short time.
template <typename T>
size_t roundTrip(AParcel* parcel, const T& value, T* back) {
  AParcel_setDataPosition(parcel, 0);
  if (zeld::bindings::writeValue(parcel, value) != STATUS_OK) std::abort();
  // The position after the write is the encoded size. It is right for a reused parcel too, where
  // bytes of an earlier, longer value could still lie behind it.
  const size_t size = static_cast<size_t>(AParcel_getDataPosition(parcel));
  AParcel_setDataPosition(parcel, 0);
  if (zeld::bindings::readValue(parcel, back) != STATUS_OK) std::abort();
  return size;
}

// Measures the size with a real round trip instead of a constant, so the memcpy rows follow when a
// record's encoding changes.
template <typename T>
size_t encodedSize(const T& value) {
  ndk::ScopedAParcel parcel(AParcel_create());
  T back;
  return roundTrip(parcel.get(), value, &back);
}

// Not inlined, so callgrind can count inside it alone (--toggle-collect).
template <typename T>
__attribute__((noinline)) void codecLoop(AParcel* parcel, const T& value, T* back, long n) {
  for (long i = 0; i < n; ++i) benchmark::DoNotOptimize(roundTrip(parcel, value, back));
}
// This and the next two wrappers keep setup outside codecLoop, so building the sample and creating
// the parcel do not enter the instruction count.
__attribute__((noinline)) void codecLoopNlp(long n) {
  ndk::ScopedAParcel parcel(AParcel_create());
  const zeld::NlpLocation value = sampleNlp();
  zeld::NlpLocation back;
  codecLoop(parcel.get(), value, &back, n);
}
__attribute__((noinline)) void codecLoopNested(long n) {
  ndk::ScopedAParcel parcel(AParcel_create());
  const std::vector<zeld::WlanScanInfo> value = sampleNested();
  std::vector<zeld::WlanScanInfo> back;
  codecLoop(parcel.get(), value, &back, n);
}
__attribute__((noinline)) void codecLoopAp(long n) {
  ndk::ScopedAParcel parcel(AParcel_create());
  const std::vector<zeld::WlanApLocationInfo> value = sampleApInfos();
  std::vector<zeld::WlanApLocationInfo> back;
  codecLoop(parcel.get(), value, &back, n);
}

// The two local rows' calls, each on an object made once (localLoop* time n of them).
binder_status_t localLibraryCall(zeld::IZeldLbs& proxy) {
  return proxy.sendScreenState(1).isOk() ? STATUS_OK : STATUS_UNKNOWN_ERROR;
}
// One int32 after the token, to set against the single argument of sendScreenState in
// localLibraryCall. The kPing handler does not read it.
binder_status_t localBinderTransaction(AIBinder* binder) {
  return transact(binder, kPing, FLAG_PRIVATE_VENDOR,
                  [](AParcel* in) { return AParcel_writeInt32(in, 1); });
}
__attribute__((noinline)) void localLoopLibrary(long n) {
  auto lbs = ndk::SharedRefBase::make<zeld::QuietIZeldLbs>();
  // The proxy is constructed directly. IZeldLbs::fromBinder on a local binder would return the
  // local object, and the calls would skip the parcel and the stub.
  auto proxy = ndk::SharedRefBase::make<zeld::BpZeldLbs>(lbs->asBinder());
  for (long i = 0; i < n; ++i) benchmark::DoNotOptimize(localLibraryCall(*proxy));
}
__attribute__((noinline)) void localLoopBare(long n) {
  static PingState ping_state;
  ndk::SpAIBinder binder(AIBinder_new(pingClass(), &ping_state));
  for (long i = 0; i < n; ++i) benchmark::DoNotOptimize(localBinderTransaction(binder.get()));
}

// ---- Benchmarks --------------------------------------------------------------------------------

void RawPing(benchmark::State& state) {
  // Contents are irrelevant to the peer, which counts bytes only. Writing the request and waiting
  // for the reply gives one full turn between two processes, the base for the two-way rows.
  uint8_t request[kPingRequest] = {};
  uint8_t reply[kPingReply];
  for (auto _ : state) {
    if (!writeFull(gRawPing, request, sizeof request) || !readFull(gRawPing, reply, sizeof reply)) {
      state.SkipWithError("raw peer");
      break;
    }
  }
}

void BinderPing(benchmark::State& state) {
  AIBinder* binder = pingService();
  for (auto _ : state) {
    if (ping(binder) != STATUS_OK) {
      state.SkipWithError("ping");
      break;
    }
  }
}

void RawOnewayStream(benchmark::State& state) {
  std::vector<uint8_t> message(kOnewayRequest, 0x11);
  uint8_t request[kPingRequest] = {};
  uint8_t reply[kPingReply];
  for (auto _ : state) {
    // The peer expects exactly gStreamCalls * 64 bytes before the request. One message more or
    // less would shift the boundary, and both sides could end up waiting for each other.
    for (size_t i = 0; i < gStreamCalls; ++i) writeFull(gRawStream, message.data(), message.size());
    // The reply comes only after the peer has read the whole stream, so the time covers delivery
    // and not just filling the socket buffer. kSync does the same for the binder row.
    if (!writeFull(gRawStream, request, sizeof request) ||
        !readFull(gRawStream, reply, sizeof reply)) {
      state.SkipWithError("raw peer");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * gStreamCalls));
}

void BinderOnewayStream(benchmark::State& state) {
  AIBinder* binder = pingService();
  int64_t refused = 0;
  for (auto _ : state) {
    // A call the daemon's room turns away (it fell behind for longer than the sender waits for
    // credit) never runs, so the sync waits for the calls that went, and the refusals are shown.
    int64_t went = 0;
    for (size_t i = 0; i < gStreamCalls; ++i) {
      const binder_status_t s = transact(binder, kCount, FLAG_ONEWAY | FLAG_PRIVATE_VENDOR,
                                         [](AParcel* in) { return writeInts(in, 6); });
      // Only accepted calls are added to went. If a refused one were included, kSync would wait
      // for a count that is never reached.
      if (s == STATUS_OK)
        ++went;
      else
        ++refused;
    }
    const int64_t expected = went;
    if (transact(binder, kSync, FLAG_PRIVATE_VENDOR,
                 [&](AParcel* in) { return AParcel_writeInt64(in, expected); }) != STATUS_OK) {
      state.SkipWithError("sync");
      break;
    }
  }
  // Items are the calls attempted, including refused ones, so the refused counter has to be read
  // along with the rate.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * gStreamCalls));
  state.counters["refused"] = static_cast<double>(refused);
}

// The same stream split over state.range(0) threads of this process, each making its share of
// the calls at once on the one connection, then one two-way call once all are done.
void BinderOnewayStreamThreads(benchmark::State& state) {
  AIBinder* binder = pingService();
  const size_t threads = static_cast<size_t>(state.range(0));
  std::atomic<int64_t> refused{0};
  for (auto _ : state) {
    std::atomic<int64_t> went{0};
    std::vector<std::thread> senders;
    for (size_t t = 0; t < threads; ++t) {
      senders.emplace_back([&] {
        // Integer division: with 100000 calls and 4 threads, each makes 25000. A remainder is
        // dropped here and equally in SetItemsProcessed below.
        for (size_t i = 0; i < gStreamCalls / threads; ++i) {
          const binder_status_t s = transact(binder, kCount, FLAG_ONEWAY | FLAG_PRIVATE_VENDOR,
                                             [](AParcel* in) { return writeInts(in, 6); });
          if (s == STATUS_OK)
            went.fetch_add(1, std::memory_order_relaxed);
          else
            refused.fetch_add(1, std::memory_order_relaxed);
        }
      });
    }
    // The joins come before went is read, and they make the relaxed increments visible to this
    // thread. The sync would otherwise ask for too few calls.
    for (std::thread& sender : senders) sender.join();
    const int64_t expected = went.load();
    if (transact(binder, kSync, FLAG_PRIVATE_VENDOR,
                 [&](AParcel* in) { return AParcel_writeInt64(in, expected); }) != STATUS_OK) {
      state.SkipWithError("sync");
      break;
    }
  }
  state.SetItemsProcessed(
      static_cast<int64_t>(state.iterations() * (gStreamCalls / threads) * threads));
  state.counters["refused"] = static_cast<double>(refused.load());
}

void RawBulk512K(benchmark::State& state) {
  std::vector<uint8_t> request(kBulkBytes, 0x22);
  uint8_t reply[kPingReply];
  for (auto _ : state) {
    if (!writeFull(gRawBulk, request.data(), request.size()) ||
        !readFull(gRawBulk, reply, sizeof reply)) {
      state.SkipWithError("raw peer");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBulkBytes));
}

void BinderBulk512K(benchmark::State& state) {
  AIBinder* binder = pingService();
  const std::vector<int8_t> bytes(kBulkBytes, 0x22);
  for (auto _ : state) {
    if (transact(binder, kBulk, FLAG_PRIVATE_VENDOR, [&](AParcel* in) {
          // The request is built anew in each iteration, so the copy into the parcel is part of
          // the time, as is the copy out in the daemon's kBulk handler.
          return AParcel_writeByteArray(in, bytes.data(), static_cast<int32_t>(bytes.size()));
        }) != STATUS_OK) {
      state.SkipWithError("bulk");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBulkBytes));
}

void LibraryRecordCall(benchmark::State& state) {
  // The interface and the record are prepared before the loop, so each iteration times one encoded
  // call to the daemon and its status coming back.
  const std::shared_ptr<zeld::IZeldLbs> lbs = lbsService();
  const zeld::NlpLocation nlp = sampleNlp();
  for (auto _ : state) {
    if (!lbs || !lbs->sendHereWifiLocation(nlp).isOk()) {
      state.SkipWithError("sendHereWifiLocation");
      break;
    }
  }
}

void CodecNlpLocation(benchmark::State& state) {
  ndk::ScopedAParcel parcel(AParcel_create());
  const zeld::NlpLocation value = sampleNlp();
  zeld::NlpLocation back;
  for (auto _ : state) benchmark::DoNotOptimize(roundTrip(parcel.get(), value, &back));
}

void CodecNested(benchmark::State& state) {
  ndk::ScopedAParcel parcel(AParcel_create());
  const std::vector<zeld::WlanScanInfo> value = sampleNested();
  std::vector<zeld::WlanScanInfo> back;
  for (auto _ : state) benchmark::DoNotOptimize(roundTrip(parcel.get(), value, &back));
}

void CodecApInfos(benchmark::State& state) {
  ndk::ScopedAParcel parcel(AParcel_create());
  const std::vector<zeld::WlanApLocationInfo> value = sampleApInfos();
  std::vector<zeld::WlanApLocationInfo> back;
  for (auto _ : state) benchmark::DoNotOptimize(roundTrip(parcel.get(), value, &back));
}

// The same bytes copied in and out: what encode plus decode would cost if it were a copy.
void MemcpyBytes(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> a(size, 1), b(size), c(size);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), size);
    // Tells the compiler that memory may have been read or changed, so it cannot drop the first
    // copy or merge the two.
    benchmark::ClobberMemory();
    std::memcpy(c.data(), b.data(), size);
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
}

void LocalLibraryCall(benchmark::State& state) {
  auto lbs = ndk::SharedRefBase::make<zeld::QuietIZeldLbs>();
  // The proxy on a local binder: the library's whole path (proxy, transaction, stub dispatch).
  auto proxy = ndk::SharedRefBase::make<zeld::BpZeldLbs>(lbs->asBinder());
  for (auto _ : state) {
    if (localLibraryCall(*proxy) != STATUS_OK) {
      state.SkipWithError("sendScreenState");
      break;
    }
  }
}

void LocalBinderTransaction(benchmark::State& state) {
  // Static because the binder stores only its address and does not own it.
  static PingState ping_state;
  ndk::SpAIBinder binder(AIBinder_new(pingClass(), &ping_state));
  for (auto _ : state) {
    if (localBinderTransaction(binder.get()) != STATUS_OK) {
      state.SkipWithError("transact");
      break;
    }
  }
}

// N client processes at once, each making two-way calls for gClientMs: aggregate calls/s.
void ConcurrentClients(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double aggregate = 0;
  for (auto _ : state) {
    // The 400 ms give up to 16 processes time to start, look up the service and make their first
    // ping. A client that is ready later starts at once, and its rate is still taken over its own
    // time.
    const long long start = monotonicNs() + 400000000;  // after every client connected
    std::vector<std::pair<pid_t, int>> clients;
    for (int i = 0; i < n; ++i) {
      int out = -1;
      const pid_t pid =
          spawnSelf({"--client", std::to_string(start), std::to_string(gClientMs)}, &out);
      clients.emplace_back(pid, out);
    }
    // Reset for each iteration, so the counter holds the last iteration's total and not a sum over
    // several.
    aggregate = 0;
    for (auto& [pid, out] : clients) {
      char line[128] = {};
      size_t got = 0;
      ssize_t r = 0;
      // Reads until the client closes its output, and keeps the last byte of the zeroed buffer
      // free so that sscanf finds a terminated string. The output is drained before waitpid
      // collects the process.
      while (got + 1 < sizeof line && (r = ::read(out, line + got, sizeof line - 1 - got)) > 0) {
        got += static_cast<size_t>(r);
      }
      ::close(out);
      int status = 0;
      ::waitpid(pid, &status, 0);
      long long calls = 0;
      long long ns = 1;
      // A client that failed prints nothing and adds nothing to the total. Otherwise calls become
      // a rate: 2000 calls in 100000000 ns add 20000 calls per second.
      if (std::sscanf(line, "%lld %lld", &calls, &ns) == 2 && ns > 0) {
        aggregate += static_cast<double>(calls) * 1e9 / static_cast<double>(ns);
      }
    }
  }
  state.counters["calls_per_s"] = aggregate;
}

BENCHMARK(RawPing);
BENCHMARK(BinderPing);
BENCHMARK(RawOnewayStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BinderOnewayStream)->Unit(benchmark::kMillisecond);
// Real time, because this thread spends the iteration waiting in join and its own CPU time would
// say little about the work.
BENCHMARK(BinderOnewayStreamThreads)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RawBulk512K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BinderBulk512K)->Unit(benchmark::kMicrosecond);
BENCHMARK(LibraryRecordCall);
BENCHMARK(CodecNlpLocation);
BENCHMARK(CodecNested)->Unit(benchmark::kMicrosecond);
BENCHMARK(CodecApInfos)->Unit(benchmark::kMicrosecond);
BENCHMARK(LocalLibraryCall);
BENCHMARK(LocalBinderTransaction);
// MemcpyBytes and ConcurrentClients are registered in main, once the sizes are known.

// ---- The table -------------------------------------------------------------------------------

// Keeps, per benchmark, the median time per iteration (or the only run's) and its counters.
class Collector : public benchmark::ConsoleReporter {
 public:
  struct Result {
    double seconds = 0;  // per iteration
    double calls_per_s = 0;
    bool aggregate = false;
  };
  // Lets the console reporter print as usual, then stores the figures that printTable looks up by
  // name. Runs with an error are left out, so their rows show zero.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool is_median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !is_median) continue;
      // run_name has no aggregate suffix, so the single repetitions and their median meet in one
      // entry. Without a median, the last run stays.
      Result& r = results[run.run_name.str()];
      if (r.aggregate && !is_median) continue;  // a median already stands for this one
      r.aggregate = is_median;
      // Real time, since much of the work happens in another process. The reported value is in the
      // benchmark's own unit, and the division brings it to seconds: 12.5 us / 1e6 = 0.0000125 s.
      r.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      auto c = run.counters.find("calls_per_s");
      if (c != run.counters.end()) r.calls_per_s = c->second.value;
    }
  }
  std::map<std::string, Result> results;
};

// Zero stands for a benchmark that was filtered out or failed; the ratios below test for it before
// dividing.
double secondsOf(const Collector& c, const std::string& name) {
  auto at = c.results.find(name);
  return at == c.results.end() ? 0 : at->second.seconds;
}

// Only prints: the goals are there for the reader and have no effect on the exit code. The byte
// counts must be the ones MemcpyBytes was registered with, because they are part of the names
// looked up.
void printTable(const Collector& c, size_t nlp_bytes, size_t nested_bytes, size_t ap_bytes) {
  // Divides the time of a by that of b. Overheads put the library first, so lower is better: 10.5
  // us against a raw 10 us is 1.05. Shares of the raw rate put the raw row first, so higher is
  // better: 50 ms raw against 62.5 ms is 0.80.
  const auto ratio = [&](const std::string& a, const std::string& b) {
    const double sa = secondsOf(c, a);
    const double sb = secondsOf(c, b);
    return sa > 0 && sb > 0 ? sa / sb : 0.0;
  };
  const unsigned cores = std::thread::hardware_concurrency();
  std::printf("\n== Transport and frame, side by side (%u cores; medians; ratios only) ==\n",
              cores);
  std::printf("| work | measured | ratio | goal |\n|---|---|---|---|\n");
  std::printf(
      "| two-way call, 68-byte request, 4-byte reply | %.1f us vs raw %.1f us | "
      "%.2f x raw socketpair ping-pong | <= 1.05 |\n",
      secondsOf(c, "BinderPing") * 1e6, secondsOf(c, "RawPing") * 1e6,
      ratio("BinderPing", "RawPing"));
  std::printf(
      "| %zu oneway 64-byte calls, then one two-way | %.1f ms vs raw %.1f ms | "
      "%.2f of raw write rate | >= 0.8 |\n",
      gStreamCalls, secondsOf(c, "BinderOnewayStream") * 1e3, secondsOf(c, "RawOnewayStream") * 1e3,
      ratio("RawOnewayStream", "BinderOnewayStream"));
  std::printf(
      "| two-way call carrying a 512 KiB byte[] | %.0f us vs raw %.0f us | "
      "%.2f of raw bandwidth | >= 0.9 |\n",
      secondsOf(c, "BinderBulk512K") * 1e6, secondsOf(c, "RawBulk512K") * 1e6,
      ratio("RawBulk512K", "BinderBulk512K"));
  std::printf(
      "| library proxy+stub call with an NlpLocation, across processes | %.1f us | "
      "%.2f x raw ping-pong | |\n",
      secondsOf(c, "LibraryRecordCall") * 1e6, ratio("LibraryRecordCall", "RawPing"));
  std::printf("| encode+decode NlpLocation (%zu bytes) | %.0f ns | %.1f x memcpy in+out | |\n",
              nlp_bytes, secondsOf(c, "CodecNlpLocation") * 1e9,
              ratio("CodecNlpLocation", "MemcpyBytes/" + std::to_string(nlp_bytes)));
  std::printf(
      "| encode+decode 256 nested WlanScanInfo (%zu bytes) | %.1f us | "
      "%.1f x memcpy in+out | |\n",
      nested_bytes, secondsOf(c, "CodecNested") * 1e6,
      ratio("CodecNested", "MemcpyBytes/" + std::to_string(nested_bytes)));
  std::printf(
      "| encode+decode 256 WlanApLocationInfo, short strings (%zu bytes) | %.1f us | "
      "%.1f x memcpy in+out | |\n",
      ap_bytes, secondsOf(c, "CodecApInfos") * 1e6,
      ratio("CodecApInfos", "MemcpyBytes/" + std::to_string(ap_bytes)));
  std::printf(
      "| library call on a local object (proxy, stub) | %.0f ns vs %.0f ns | "
      "%.2f x a local binder's transaction | <= 1.2 |\n",
      secondsOf(c, "LocalLibraryCall") * 1e9, secondsOf(c, "LocalBinderTransaction") * 1e9,
      ratio("LocalLibraryCall", "LocalBinderTransaction"));
  double one = 0;
  for (int n : {1, 2, 4, 8, 16}) {
    const std::string prefix = "ConcurrentClients/" + std::to_string(n) + "/";
    // The full name goes on after the argument with the iteration and real-time suffixes, so the
    // entry is found by prefix. The closing slash keeps 1 from matching 16.
    auto at = c.results.lower_bound(prefix);
    if (at == c.results.end() || at->first.compare(0, prefix.size(), prefix) != 0) continue;
    const double rate = at->second.calls_per_s;
    // The base for the rows after it, so 1 has to come first in the list. If that row is missing,
    // the other factors print as 0.00.
    if (n == 1) one = rate;
    // Each client and its serving thread take turns, so N clients can use N cores at most.
    const double ideal = std::min<double>(n, cores);
    std::printf(
        "| %d concurrent client process%s, two-way calls | %.0f calls/s | %.2f x one "
        "client (at most %.0f on %u cores) | |\n",
        n, n == 1 ? "" : "es", rate, one > 0 ? rate / one : 0.0, ideal, cores);
  }
}

std::string makeSocketDir() {
  // A writable array, because mkdtemp replaces the six X characters in place.
  char dir[] = "/tmp/zeld-bench-XXXXXX";
  if (::mkdtemp(dir) == nullptr) std::abort();
  ::chmod(dir, 0700);
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  gSelf = "/proc/self/exe";
  char self[4096] = {};
  // readlink adds no terminator; the zeroed buffer and the byte held back supply it. If the call
  // fails, the /proc path itself remains and still leads to this program.
  if (const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1); n > 0) gSelf = self;
  // The modes for child processes and loops return before any raw peer is forked or directory
  // made, so a daemon or client does not start a second set.
  if (argc >= 3 && std::strcmp(argv[1], "--serve") == 0) return serve(argv[2]);
  if (argc >= 4 && std::strcmp(argv[1], "--client") == 0) {
    return client(std::atoll(argv[2]), std::atoi(argv[3]));
  }
  if (argc >= 4 && std::strcmp(argv[1], "--codec-loop") == 0) {
    const long n = std::atol(argv[3]);
    if (std::strcmp(argv[2], "nlp") == 0) codecLoopNlp(n);
    if (std::strcmp(argv[2], "nested") == 0) codecLoopNested(n);
    if (std::strcmp(argv[2], "ap") == 0) codecLoopAp(n);
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "--local-loop") == 0) {
    const long n = std::atol(argv[3]);
    if (std::strcmp(argv[2], "library") == 0) localLoopLibrary(n);
    if (std::strcmp(argv[2], "bare") == 0) localLoopBare(n);
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--oneway-flood") == 0) {
    const int calls = argc >= 3 ? std::atoi(argv[2]) : 400;
    const int kib = argc >= 4 ? std::atoi(argv[3]) : 256;
    const int ms = argc >= 5 ? std::atoi(argv[4]) : 2;
    // A directory given by the caller is used as it is and left in place. Otherwise a fresh one is
    // made, and the variable is set before the spawn so that the daemon inherits it.
    if (std::getenv("BINDER_HOST_DIR") == nullptr) {
      gSocketDir = makeSocketDir();
      ::setenv("BINDER_HOST_DIR", gSocketDir.c_str(), 1);
    }
    gDaemon = spawnSelf({"--serve", "bench"}, nullptr);
    const int result = onewayFlood(calls, kib, ms);
    ::kill(gDaemon, SIGTERM);
    ::waitpid(gDaemon, nullptr, 0);
    if (!gSocketDir.empty()) {
      std::string cleanup = "rm -rf '" + gSocketDir + "'";
      if (std::system(cleanup.c_str()) != 0) return 1;
    }
    return result;
  }
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // Taken out of the list because benchmark::Initialize gets only the remaining arguments. It
    // has to be handled before the raw peers are forked, as their prefix depends on gStreamCalls.
    if (std::strcmp(argv[i], "--quick") == 0) {
      gStreamCalls = 10000;
      gClientMs = 100;
      continue;
    }
    args.push_back(argv[i]);
  }
  int bench_argc = static_cast<int>(args.size());

  // Raw peers first, while this process has one thread.
  gRawPing = forkRawPeer(0, kPingRequest, kPingReply);
  // The prefix is 6400000 bytes, or 640000 with --quick. The peer keeps this number for its whole
  // life.
  gRawStream = forkRawPeer(gStreamCalls * kOnewayRequest, kPingRequest, kPingReply);
  gRawBulk = forkRawPeer(0, kBulkBytes, kPingReply);

  if (std::getenv("BINDER_HOST_DIR") == nullptr) {
    gSocketDir = makeSocketDir();
    ::setenv("BINDER_HOST_DIR", gSocketDir.c_str(), 1);
  }
  gDaemon = spawnSelf({"--serve", "bench"}, nullptr);

  // Measured before registration, because the sizes become the arguments of MemcpyBytes and so
  // part of its benchmark names. The codec works on local parcels and does not need the daemon.
  const size_t nlp_bytes = encodedSize(sampleNlp());
  const size_t nested_bytes = encodedSize(sampleNested());
  const size_t ap_bytes = encodedSize(sampleApInfos());
  benchmark::RegisterBenchmark("MemcpyBytes", MemcpyBytes)->Arg(static_cast<int64_t>(nlp_bytes));
  benchmark::RegisterBenchmark("MemcpyBytes", MemcpyBytes)->Arg(static_cast<int64_t>(nested_bytes));
  benchmark::RegisterBenchmark("MemcpyBytes", MemcpyBytes)->Arg(static_cast<int64_t>(ap_bytes));
  // One iteration, as each already runs for gClientMs and starts its own processes. Real time is
  // used because the clients do the work and this process mostly waits for them.
  benchmark::RegisterBenchmark("ConcurrentClients", ConcurrentClients)
      ->Arg(1)
      ->Arg(2)
      ->Arg(4)
      ->Arg(8)
      ->Arg(16)
      ->Iterations(1)
      ->UseRealTime();

  // Both services answer before anything is timed.
  if (ping(pingService()) != STATUS_OK || !lbsService()) return 1;

  benchmark::Initialize(&bench_argc, args.data());
  // Has to outlive the run, since printTable reads the results from it afterwards.
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  printTable(collector, nlp_bytes, nested_bytes, ap_bytes);

  ::kill(gDaemon, SIGTERM);
  ::waitpid(gDaemon, nullptr, 0);
  // Removed only after the daemon has been waited for, so it is no longer using the directory.
  if (!gSocketDir.empty()) {
    std::string cleanup = "rm -rf '" + gSocketDir + "'";
    if (std::system(cleanup.c_str()) != 0) return 1;
  }
  return 0;
}
