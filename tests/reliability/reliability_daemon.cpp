// Helper program: the daemon of the fault and load tests. Publishes the reliability service
// under argv[1] and serves it on the thread pool.
//
//   reliability_daemon <instance> [max-threads]
//
// Prints "ready" once published; exits with 3 when publishing fails.
#include <android/binder_host.h>
#include <android/binder_ibinder.h>
#include <dirent.h>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZELD_SANITIZER_ALLOCATOR 1
// The sanitizer runtime's count of live heap bytes (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#define ZELD_SANITIZER_ALLOCATOR 0
#endif
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "reliability_service.h"

using namespace reliability_test;
using transport_test::LocalObject;
using transport_test::makeBinder;
using transport_test::serviceClass;
using transport_test::tokenClass;

namespace {

// Bounds the waits for a peer's doing, so that a broken transport fails a test, not hangs it.
constexpr auto kSafetyWait = std::chrono::seconds(30);

// Everything the pool threads share: Service and Sink calls arrive on several of them at once. mu
// guards parked and is the mutex that held is built on, while the two atomics are changed without
// it. mu and changed must stay declared above held, whose initializer takes them and which is
// constructed after them.
struct State {
  std::mutex mu;
  std::condition_variable changed;
  transport_test::HeldCallbacks held{mu, changed};
  int parked = 0;
  std::atomic<int32_t> live_sinks{0};
  std::atomic<int64_t> transactions{0};
};

State& state() {
  static State* s = new State();  // never destroyed: pool threads may use it at exit
  return *s;
}

// Gives 0 when the directory can't be opened. With descriptors 0, 1, 2 and 7 open, the listing
// shows five numbered entries, since opendir adds its own, and the result is 4.
int32_t countOpenFds() {
  int32_t count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(dir);
    --count;  // the directory's own descriptor
  }
  return count;
}

int64_t residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The prefix is six characters long, so atoll starts right after the colon, skips the padding
    // and stops at the unit: "VmRSS:   5120 kB" gives 5120.
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return 0;
}

// Not one atomic snapshot: the figures are taken one after another while other calls go on, so
// they may disagree slightly under load.
Stats currentStats() {
  ABinderHostTransportCounts counts{};
  ABinderHost_getTransportCounts(&counts);
  Stats s;
  s.connections = counts.connections;
  s.nodes = counts.nodes;
  s.proxies = counts.proxies;
  {
    // Held just for this one read, so that the slower reads of /proc below don't block calls that
    // need mu.
    std::lock_guard<std::mutex> lock(state().mu);
    s.held_callbacks = state().held.countLocked();
  }
  s.live_sinks = state().live_sinks.load();
  s.open_fds = countOpenFds();
  s.rss_kb = residentKb();
#if ZELD_SANITIZER_ALLOCATOR
  // The sanitizers replace malloc, and mallinfo2 then counts nothing.
  s.heap_bytes = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  s.heap_bytes = static_cast<int64_t>(mallinfo2().uordblks);
#endif
  s.transactions = state().transactions.load();
  return s;
}

// Takes oneway sequence numbers and counts those that do not follow their predecessor.
class Sink : public LocalObject {
 public:
  // Counted over the object's lifetime, so live_sinks falls again only when the last reference to
  // a sink, local or remote, is gone.
  Sink() { ++state().live_sinks; }
  ~Sink() override { --state().live_sinks; }

  binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel* in,
                             AParcel* out) override {
    // Counted before the code is looked at, so unknown codes and calls that fail later count too.
    ++state().transactions;
    if (code == kRecord) return record(in);
    if (code == kAwait) return await(in, out);
    return STATUS_UNKNOWN_TRANSACTION;
  }

 private:
  binder_status_t record(const AParcel* in) {
    int32_t sequence = 0;
    if (binder_status_t s = AParcel_readInt32(in, &sequence); s != STATUS_OK) return s;
    std::lock_guard<std::mutex> lock(mu_);
    // Compares with the number received so far, not with the last value. For 0, 2, 3 the expected
    // values are 0, 1, 2, so both 2 and 3 count as out of order: after one loss every later number
    // in an otherwise steady run counts.
    if (sequence != received_) ++out_of_order_;
    ++received_;
    changed_.notify_all();
    return STATUS_OK;
  }

  binder_status_t await(const AParcel* in, AParcel* out) {
    int32_t count = 0;
    if (binder_status_t s = AParcel_readInt32(in, &count); s != STATUS_OK) return s;
    std::unique_lock<std::mutex> lock(mu_);
    // Waiting releases mu_, so record() can go on meanwhile. A timeout is not an error here: the
    // reply then carries a received_ below count, and the caller has to compare the two.
    changed_.wait_for(lock, kSafetyWait, [&] { return received_ >= count; });
    if (binder_status_t s = AParcel_writeInt32(out, received_); s != STATUS_OK) return s;
    return AParcel_writeInt32(out, out_of_order_);
  }

  std::mutex mu_;
  std::condition_variable changed_;
  int32_t received_ = 0;
  int32_t out_of_order_ = 0;
};

class Service : public LocalObject {
 public:
  binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel* in,
                             AParcel* out) override {
    ++state().transactions;
    switch (code) {
      case kEcho:
        return echo(in, out);
      case kCallBack:
        return transport_test::callBack(in, out);
      case kHoldCallback:
        return state().held.hold(in);
      case kNewSink:
        // The temporary reference lasts until the write has returned. After that the daemon keeps
        // none of its own, so the sink lives as long as the parcel and then the client hold it.
        return AParcel_writeStrongBinder(out,
                                         makeBinder(tokenClass(), std::make_unique<Sink>()).get());
      case kPark:
        return park();
      case kParked: {
        std::lock_guard<std::mutex> lock(state().mu);
        return AParcel_writeInt32(out, state().parked);
      }
      case kStats:
        // The stats call has already been counted above, so the transactions figure includes the
        // very call that asks for it.
        return writeStats(out, currentStats());
    }
    return STATUS_UNKNOWN_TRANSACTION;
  }

 private:
  static binder_status_t echo(const AParcel* in, AParcel* out) {
    int32_t value = 0;
    if (binder_status_t s = AParcel_readInt32(in, &value); s != STATUS_OK) return s;
    return AParcel_writeInt32(out, value);
  }

  // Each parked call keeps its pool thread for good, so the thread limit has to exceed the number
  // of parked calls for kParked and the others still to be answered. parked never goes down, as no
  // call leaves here.
  [[noreturn]] static binder_status_t park() {
    std::unique_lock<std::mutex> lock(state().mu);
    ++state().parked;
    // The wait gives up mu, which kParked and kStats need. Wakeups meant for other users of
    // changed simply lead back into the wait.
    for (;;) state().changed.wait(lock);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <instance> [max-threads]\n", argv[0]);
    return 2;
  }
  if (argc > 2) transport_test::setMaxThreads(static_cast<uint32_t>(std::atoi(argv[2])));
  // This reference stays in main's frame while the pool serves, which keeps the service object
  // alive.
  const ndk::SpAIBinder service = makeBinder(serviceClass(), std::make_unique<Service>());
  if (const binder_exception_t status = transport_test::publishService(service.get(), argv[1]);
      status != EX_NONE) {
    std::fprintf(stderr, "publish failed: %d\n", status);
    return 3;
  }
  std::printf("ready\n");
  // Stdout to a pipe is fully buffered, so without the flush a parent waiting for the line would
  // not see it while the daemon runs.
  std::fflush(stdout);
  transport_test::joinThreadPool();
}
