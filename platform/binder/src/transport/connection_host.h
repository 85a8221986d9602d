// What a connection asks of the process it lives in: the pool that watches its socket and runs
// the work it reads, and the process state that admits its handshake, forgets it when it dies and
// answers its peer's lookups. Both of those know connections (they hold and serve them); declared
// here and defined in connection_host.cpp, which wires them to the connections, the connection's
// own code knows neither of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binder_internal.h"
#include "connection.h"
#include "frame.h"

namespace binder_transport::connection_host {

// ---- The pool (thread_pool.h) -------------------------------------------------------------------

// Queues work for a pool thread.
void post(IncomingWork work);
// Runs `task` on the background thread (death notices, lookups, releasing objects).
void postBackground(std::function<void()> task);
// Queues oneway calls behind the earlier ones for their targets (ThreadPool::enqueueOneways).
void enqueueOneways(std::vector<IncomingTransaction>* calls, WorkList* work);
// A pool thread is about to run work (ThreadPool::aboutToWork).
void aboutToWork();
// The connection `id`'s socket `fd` in the pool's epoll set: added (armed or not), armed for one
// readable event, disarmed, taken out.
void watch(int fd, uint64_t id, bool armed);
void arm(int fd, uint64_t id);
void disarm(int fd, uint64_t id);
void unwatch(int fd);

// ---- The process state (process_state.h) -------------------------------------------------------

// The peer's HELLO came on `connection`, which this process accepted (ProcessState::admit).
[[nodiscard]] bool admit(const std::shared_ptr<Connection>& connection, const HelloFrame& hello);
// `connection` died for `reason` (ProcessState::removeConnection).
void removeConnection(const Connection* connection, const char* reason);
// What this process publishes under `instance`, for a peer's LOOKUP, counted as a holder
// (ProcessState::takePublishedForAnswer).
binder_host::StrongBinder takePublishedForAnswer(const std::string& instance);

}  // namespace binder_transport::connection_host
