// The process's side of connection_host.h: forwards a connection's requests to the process's
// pool and process state, the one place where connections are wired to them.
#include "connection_host.h"

#include <utility>

#include "process_state.h"
#include "thread_pool.h"

namespace binder_transport::connection_host {
namespace {

// Shared by watch, arm and disarm, so all three name one connection by the same key.
uint64_t keyOf(uint64_t id) { return ThreadPool::key(ThreadPool::Source::kConnection, id); }

}  // namespace

void post(IncomingWork work) { ThreadPool::instance().post(std::move(work)); }

// Must not run the task inline: routeLookup posts under the connection's mutex_, which
// answerLookup takes again.
void postBackground(std::function<void()> task) {
  ThreadPool::instance().postBackground(std::move(task));
}

// Called with the reader role held but mutex_ released, so batches keep stream order; what lands
// in `work` is run or posted by serveReadable.
void enqueueOneways(std::vector<IncomingTransaction>* calls, WorkList* work) {
  ThreadPool::instance().enqueueOneways(calls, work);
}

void aboutToWork() { ThreadPool::instance().aboutToWork(); }

void watch(int fd, uint64_t id, bool armed) { ThreadPool::instance().watch(fd, keyOf(id), armed); }

// Reached from rearm under the connection's mutex_, so nothing below may take that lock.
void arm(int fd, uint64_t id) { ThreadPool::instance().arm(fd, keyOf(id)); }

void disarm(int fd, uint64_t id) { ThreadPool::instance().disarm(fd, keyOf(id)); }

// Goes by descriptor alone, so call it before fd is closed and its number reused.
void unwatch(int fd) { ThreadPool::instance().unwatch(fd); }

// On false, readTurn kills the connection.
bool admit(const std::shared_ptr<Connection>& connection, const HelloFrame& hello) {
  return ProcessState::instance().admit(connection, hello);
}

void removeConnection(const Connection* connection, const char* reason) {
  ProcessState::instance().removeConnection(connection, reason);
}

// A non-null result's count is given back by answerLookup; null is answered with
// STATUS_NAME_NOT_FOUND.
binder_host::StrongBinder takePublishedForAnswer(const std::string& instance) {
  return ProcessState::instance().takePublishedForAnswer(instance);
}

}  // namespace binder_transport::connection_host
