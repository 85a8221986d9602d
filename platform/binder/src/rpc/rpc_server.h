// An RPC binder server: accepts connections on a listening socket (or receives them over a
// bootstrap socketpair), gives every new-session connection its own session with the root, and
// serves each connection the client calls on with a thread of its own.
#pragma once

#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "base/unique_fd.h"
#include "binder_internal.h"
#include "rpc/rpc_session.h"
#include "rpc/rpc_wire.h"
#include "thread_annotations.h"

namespace binder_rpc {

class RpcServer : public std::enable_shared_from_this<RpcServer> {
 public:
  // `listener` listens already (or, with `bootstrap`, is one end of a socketpair). Null when the
  // wake-up pipe cannot be made.
  static std::shared_ptr<RpcServer> create(binder_host::StrongBinder root,
                                           binder_base::UniqueFd listener, bool bootstrap);

  void setSupportedFdModes(std::vector<FdMode> modes) EXCLUDES(mutex_);
  // Connections served per session (what GET_MAX_THREADS answers); at least 1.
  void setMaxThreads(size_t threads) EXCLUDES(mutex_);
  // Accepts until shutdown() (one joiner at a time; a second returns at once).
  void join() EXCLUDES(mutex_);
  // Stops accepting, ends every session, and waits for a joiner on another thread to return.
  bool shutdown() EXCLUDES(mutex_);

  RpcServer(binder_host::StrongBinder root, binder_base::UniqueFd listener, bool bootstrap,
            binder_base::UniqueFd wakeRead, binder_base::UniqueFd wakeWrite);

 private:
  binder_base::UniqueFd acceptOne();
  void handleConnection(binder_base::UniqueFd fd) EXCLUDES(mutex_);
  void serveConnection(const std::shared_ptr<RpcConnection>& connection) EXCLUDES(mutex_);
  void setupDone(const std::shared_ptr<RpcConnection>& connection) EXCLUDES(mutex_);

  const binder_host::StrongBinder root_;
  const binder_base::UniqueFd listener_;
  const bool bootstrap_;
  const binder_base::UniqueFd wakeRead_;
  const binder_base::UniqueFd wakeWrite_;

  // Taken before a session's mutex (a new session is set up, a found one checked, under it);
  // never held while reading or writing a connection.
  binder_base::Mutex mutex_;
  std::condition_variable joinerLeft_;
  bool shutdown_ GUARDED_BY(mutex_) = false;
  bool joining_ GUARDED_BY(mutex_) = false;
  std::vector<FdMode> modes_ GUARDED_BY(mutex_){FdMode::kNone};
  size_t maxThreads_ GUARDED_BY(mutex_) = 1;
  std::map<std::vector<uint8_t>, std::weak_ptr<RpcSession>> sessions_ GUARDED_BY(mutex_);
  // Connections still in their setup, oldest first: beyond the transport's limit the oldest is
  // closed, so that silent sockets never keep a new client out.
  std::list<std::shared_ptr<RpcConnection>> pendingSetups_ GUARDED_BY(mutex_);
};

}  // namespace binder_rpc
