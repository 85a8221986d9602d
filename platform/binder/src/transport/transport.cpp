#include "transport.h"

#include <android/binder_host.h>

#include "process_state.h"
#include "socket_dir.h"
#include "thread_pool.h"

namespace binder_transport {

using binder_host::StrongBinder;

binder_exception_t publishService(AIBinder* binder, const char* instance) {
  if (binder == nullptr || instance == nullptr) return EX_ILLEGAL_ARGUMENT;
  const std::string dir = socketDirectoryFromEnvironment();
  if (dir.empty()) return EX_SECURITY;
  return ProcessState::instance().publish(binder, dir, instance);
}

StrongBinder findRemoteService(const char* instance) {
  if (instance == nullptr) return StrongBinder();
  const std::string dir = socketDirectoryFromEnvironment();
  const std::optional<std::string> encoded = encodeInstanceName(instance);
  if (dir.empty() || !encoded) return StrongBinder();
  const std::string path = socketPathFor(dir, *encoded);
  if (!fitsSocketAddress(path)) return StrongBinder();
  // A client never creates the directory, and never trusts one another user could have made.
  if (prepareSocketDirectory(dir, /*create=*/false) != DirectoryState::kUsable) {
    return StrongBinder();
  }
  ProcessState& state = ProcessState::instance();
  // Our own socket (the registry had not recorded it yet): the binder itself, never a proxy.
  if (StrongBinder own = state.publishedAt(path)) return own;
  const std::shared_ptr<Connection> connection = state.connectionTo(path);
  return connection ? connection->lookup(instance) : StrongBinder();
}

bool setThreadPoolMaxThreadCount(uint32_t count) {
  return ThreadPool::instance().setMaxThreads(count);
}

void startThreadPool() { ThreadPool::instance().start(); }

bool isThreadPoolStarted() { return ThreadPool::instance().started(); }

void joinThreadPool() { ThreadPool::instance().join(); }

}  // namespace binder_transport

void ABinderHost_getTransportCounts(ABinderHostTransportCounts* counts) {
  if (counts == nullptr) return;
  size_t connections = 0;
  size_t nodes = 0;
  size_t proxies = 0;
  binder_transport::ProcessState::instance().countTables(&connections, &nodes, &proxies);
  counts->connections = static_cast<int32_t>(connections);
  counts->nodes = static_cast<int32_t>(nodes);
  counts->proxies = static_cast<int32_t>(proxies);
}
