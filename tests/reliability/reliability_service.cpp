/*
 * Carries a Stats value from the daemon to a test: writeStats fills the reply to kStats, and
 * fetchStats makes that call and unpacks the reply with readStats. The parcel holds bare values
 * with no field names or count, so both functions must list the fields in the same order.
 */
#include "reliability_service.h"

namespace reliability_test {

using transport_test::call;
using transport_test::serviceClass;

binder_status_t writeStats(AParcel* out, const Stats& s) {
  binder_status_t status = STATUS_OK;
  for (int32_t value :
       {s.connections, s.nodes, s.proxies, s.held_callbacks, s.live_sinks, s.open_fds}) {
    if ((status = AParcel_writeInt32(out, value)) != STATUS_OK) return status;
  }
  // A separate loop because a braced list needs a single element type.
  for (int64_t value : {s.rss_kb, s.heap_bytes, s.transactions}) {
    if ((status = AParcel_writeInt64(out, value)) != STATUS_OK) return status;
  }
  return STATUS_OK;
}

// On failure the fields read before it are already overwritten.
binder_status_t readStats(const AParcel* in, Stats* s) {
  binder_status_t status = STATUS_OK;
  for (int32_t* value : {&s->connections, &s->nodes, &s->proxies, &s->held_callbacks,
                         &s->live_sinks, &s->open_fds}) {
    if ((status = AParcel_readInt32(in, value)) != STATUS_OK) return status;
  }
  for (int64_t* value : {&s->rss_kb, &s->heap_bytes, &s->transactions}) {
    if ((status = AParcel_readInt64(in, value)) != STATUS_OK) return status;
  }
  return STATUS_OK;
}

binder_status_t fetchStats(AIBinder* service, Stats* stats) {
  ndk::ScopedAParcel reply;
  const binder_status_t status = call(service, serviceClass(), kStats, nullptr, &reply);
  if (status != STATUS_OK) return status;
  return readStats(reply.get(), stats);
}

}  // namespace reliability_test
