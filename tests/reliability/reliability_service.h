// The service of the reliability daemon: calls that the fault and load tests make across
// processes, and the daemon's own account of what it holds (for leak checks).
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_parcel.h>

#include <cstdint>

#include "test_service.h"

namespace reliability_test {

// Codes of the service (published by reliability_daemon; objects of transport_test's
// serviceClass).
enum ServiceCode : transaction_code_t {
  kEcho = 1,      // int32 -> the same int32
  kCallBack,      // callback, int32 -> what callback.kOnCall(int32) answered
  kHoldCallback,  // callback -> (held until the callback's process dies)
  kNewSink,       // -> a new sink object
  kPark,          // -> never answers (until the daemon dies)
  kParked,        // -> int32 calls parked in kPark right now
  kStats,         // -> Stats
};

// Codes of a sink (tokenClass objects).
enum SinkCode : transaction_code_t {
  kRecord = 1,  // oneway: int32 sequence number, expected to run 0, 1, 2, ... on each sink
  kAwait,       // int32 count -> int32 received, int32 out of order (once count arrived)
};

// Codes of a client's callback (callbackClass objects).
enum CallbackCode : transaction_code_t {
  kOnCall = 1,  // int32 -> that int32 plus one
};

// What the daemon holds, as it sees itself.
struct Stats {
  int32_t connections = 0;  // transport counters (binder_host.h)
  int32_t nodes = 0;
  int32_t proxies = 0;
  int32_t held_callbacks = 0;
  int32_t live_sinks = 0;
  int32_t open_fds = 0;    // entries of /proc/self/fd
  int64_t rss_kb = 0;      // VmRSS
  int64_t heap_bytes = 0;  // malloc'd bytes in use (0 where the allocator does not say)
  int64_t transactions = 0;
};

binder_status_t writeStats(AParcel* out, const Stats& stats);
binder_status_t readStats(const AParcel* in, Stats* stats);

// Two-way kStats on `service`.
binder_status_t fetchStats(AIBinder* service, Stats* stats);

}  // namespace reliability_test
