#include "rpc/rpc_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "base/io.h"
#include "base/peer_limits.h"
#include "host_log.h"

namespace binder_rpc {

using binder_base::IoStatus;
using binder_base::UniqueFd;

namespace {

[[nodiscard]] bool randomSessionId(std::vector<uint8_t>* id) {
  id->assign(kSessionIdSize, 0);
  size_t have = 0;
  while (have < id->size()) {
    const ssize_t got = ::getrandom(id->data() + have, id->size() - have, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    have += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

std::shared_ptr<RpcServer> RpcServer::create(binder_host::StrongBinder root, UniqueFd listener,
                                             bool bootstrap) {
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
  binder_base::keepReserveDescriptor();
  return std::make_shared<RpcServer>(std::move(root), std::move(listener), bootstrap,
                                     UniqueFd(wake[0]), UniqueFd(wake[1]));
}

RpcServer::RpcServer(binder_host::StrongBinder root, UniqueFd listener, bool bootstrap,
                     UniqueFd wakeRead, UniqueFd wakeWrite)
    : root_(std::move(root)),
      listener_(std::move(listener)),
      bootstrap_(bootstrap),
      wakeRead_(std::move(wakeRead)),
      wakeWrite_(std::move(wakeWrite)) {}

void RpcServer::setSupportedFdModes(std::vector<FdMode> modes) {
  binder_base::MutexLock lock(mutex_);
  modes_ = std::move(modes);
}

void RpcServer::setMaxThreads(size_t threads) {
  binder_base::MutexLock lock(mutex_);
  maxThreads_ = std::max<size_t>(threads, 1);
}

void RpcServer::join() {
  {
    binder_base::MutexLock lock(mutex_);
    if (joining_ || shutdown_) return;
    joining_ = true;
  }
  // Out of descriptors, with none in reserve to refuse the waiting client: the listener rests
  // this long, so that it neither spins nor stops for good.
  constexpr int kRestWhenOutOfDescriptorsMs = 100;
  bool listening = true;
  bool resting = false;
  for (;;) {
    pollfd fds[2] = {{wakeRead_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}};
    const int ready =
        ::poll(fds, listening && !resting ? 2 : 1, resting ? kRestWhenOutOfDescriptorsMs : -1);
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) break;
    if (resting) {
      resting = false;
      continue;
    }
    if (!listening || (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    UniqueFd connection = acceptOne();
    if (!connection && !bootstrap_ && binder_base::outOfDescriptors(errno)) {
      resting =
          !binder_base::refuseWithReserveDescriptor(listener_.get(), [](pid_t pid, uid_t uid) {
            binder_host::logConnectionDropped(pid, uid,
                                              "an RPC connection refused: out of descriptors");
          });
      continue;
    }
    if (!connection) {
      // A bootstrap socket whose other end is gone brings no more clients.
      if (bootstrap_ && (fds[1].revents & POLLHUP) != 0) listening = false;
      continue;
    }
    std::thread([self = shared_from_this(), fd = std::move(connection)]() mutable {
      self->handleConnection(std::move(fd));
    }).detach();
  }
  binder_base::MutexLock lock(mutex_);
  joining_ = false;
  joinerLeft_.notify_all();
}

UniqueFd RpcServer::acceptOne() {
  if (!bootstrap_) {
    UniqueFd accepted(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    // A decrement and the reply after it are separate writes: not to be held back by Nagle.
    // Best effort (ignored when it fails): without it calls are slower, not wrong.
    const int on = 1;
    if (accepted) ::setsockopt(accepted.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return accepted;
  }
  // Each client connection arrives as 4 zero bytes carrying one socket.
  uint8_t marker[4];
  std::vector<UniqueFd> fds;
  const binder_base::ReceiveResult result =
      binder_base::receiveSome(listener_.get(), iovec{marker, sizeof(marker)}, false, false, &fds);
  if (result.status != IoStatus::kDone || fds.size() != 1 || result.ancillaryRefused) {
    return UniqueFd();
  }
  return std::move(fds[0]);
}

bool RpcServer::shutdown() {
  std::vector<std::shared_ptr<RpcSession>> sessions;
  {
    binder_base::MutexLock lock(mutex_);
    shutdown_ = true;
    const char wake = 1;
    // Ignored when it fails: the pipe is non-blocking, and a full one has a wake-up pending.
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_.get(), &wake, 1);
    for (auto& [id, weak] : sessions_) {
      if (auto session = weak.lock()) sessions.push_back(std::move(session));
    }
    sessions_.clear();
    lock.wait(joinerLeft_, [this]() REQUIRES(mutex_) { return !joining_; });
  }
  for (const std::shared_ptr<RpcSession>& session : sessions)
    session->terminate("server shut down");
  return true;
}

void RpcServer::handleConnection(UniqueFd fd) {
  const binder_base::TransportLimits& limits = binder_base::transportLimits();
  auto connection = std::make_shared<RpcConnection>(std::move(fd), false);
  // Counted with the host transport's, for as long as the connection lives (also when the
  // session keeps it for the server's calls after this thread is done with it).
  if (!connection->countAgainstLimits()) {
    binder_host::logConnectionDropped(connection->peer().pid, connection->peer().uid,
                                      "an RPC connection beyond BINDER_HOST_MAX_CONNECTIONS or "
                                      "BINDER_HOST_MAX_CONNECTIONS_PER_UID");
    return;
  }
  {
    binder_base::MutexLock lock(mutex_);
    if (pendingSetups_.size() >= limits.maxPendingHandshakes) {
      pendingSetups_.front()->shutdownSocket();
      pendingSetups_.pop_front();
    }
    pendingSetups_.push_back(connection);
  }
  serveConnection(connection);
  binder_base::MutexLock lock(mutex_);
  pendingSetups_.remove(connection);
}

void RpcServer::setupDone(const std::shared_ptr<RpcConnection>& connection) {
  binder_base::MutexLock lock(mutex_);
  pendingSetups_.remove(connection);
}

void RpcServer::serveConnection(const std::shared_ptr<RpcConnection>& connection) {
  const int handshakeMs = binder_base::transportLimits().handshakeTimeoutMs;
  auto refuse = [&](const char* why) {
    binder_host::logConnectionDropped(connection->peer().pid, connection->peer().uid, why);
  };
  uint8_t raw[kConnectionHeaderSize];
  ConnectionHeader header;
  size_t idSize = 0;
  if (!connection->readSetup(raw, sizeof(raw), handshakeMs)) {
    return refuse("an RPC connection header did not come in time");
  }
  if (!decodeConnectionHeader(raw, &header, &idSize)) {
    return refuse("an RPC connection header with a bad session id size");
  }
  std::vector<uint8_t> id(idSize);
  if (idSize != 0 && !connection->readSetup(id.data(), idSize, handshakeMs)) {
    return refuse("an RPC session id did not come in time");
  }
  const bool incoming = (header.options & kOptionIncoming) != 0;

  std::shared_ptr<RpcSession> session;
  if (idSize == 0) {
    // The agreed version goes out before any check, as the platform's does.
    const uint32_t version = std::min(header.version, kProtocolVersion);
    if (!connection->send(encodeNewSessionResponse(version))) return refuse("a write failed");
    if (version < kProtocolVersion) return refuse("an RPC protocol version it cannot speak");
    if (incoming) return refuse("a new RPC session on an incoming connection");
    binder_base::MutexLock lock(mutex_);
    if (shutdown_) return;
    if (std::find(modes_.begin(), modes_.end(), header.fdMode) == modes_.end()) {
      return refuse("an RPC file descriptor mode the server does not accept");
    }
    SessionSettings settings;
    settings.isServer = true;
    settings.fdMode = header.fdMode;
    settings.maxIncomingThreads = maxThreads_;
    session = std::make_shared<RpcSession>(settings);
    if (!randomSessionId(&id)) return refuse("no random session id");
    session->setSessionId(id);
    session->setRoot(root_);
    for (auto it = sessions_.begin(); it != sessions_.end();) {
      it = it->second.expired() ? sessions_.erase(it) : std::next(it);
    }
    sessions_[id] = session;
  } else {
    binder_base::MutexLock lock(mutex_);
    auto it = sessions_.find(id);
    if (it != sessions_.end()) session = it->second.lock();
    if (session == nullptr || session->terminated()) {
      return refuse("an RPC session id that matches no session");
    }
  }

  if (incoming) {
    // The server calls on this one: it opens it with "cci", then only its callers read it. It
    // is usable before the "cci" goes, so that a client that waits for it knows the server can
    // call back on it.
    setupDone(connection);
    const char* why = nullptr;
    if (!session->addOutgoing(connection, &why)) return refuse(why);
    if (!connection->send(encodeConnectionInit())) session->terminate("a write failed");
    return;
  }
  uint8_t init[kConnectionInitSize];
  if (!connection->readSetup(init, sizeof(init), handshakeMs) || !isConnectionInit(init)) {
    if (idSize == 0) session->terminate("the first connection did not start with cci");
    return refuse("an RPC connection that did not start with cci");
  }
  setupDone(connection);
  if (!session->addIncoming(connection)) {
    return refuse("an RPC connection beyond the session's threads");
  }
  session->serve(connection);
}

}  // namespace binder_rpc
