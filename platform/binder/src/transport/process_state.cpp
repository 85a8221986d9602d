#include "process_state.h"

#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>
#include <utility>

#include "base/io.h"
#include "base/peer_limits.h"
#include "holders.h"
#include "host_log.h"
#include "thread_pool.h"

namespace binder_transport {

using binder_base::ConnectionCount;
using binder_base::IoStatus;
using binder_base::MutexLock;
using binder_base::TransportLimits;
using binder_base::transportLimits;
using binder_base::UniqueFd;
using binder_base::waitFor;

using binder_host::StrongBinder;

namespace {

// Connections accepted per listener per wake-up.
constexpr int kAcceptsPerTurn = 64;
// Kill reasons kept for diagnostics.
constexpr size_t kRecentKills = 16;

// Sends a refusing WELCOME. Whether it goes out does not matter: the connection closes either way.
void refuse(Connection& connection) { static_cast<void>(connection.sendWelcome(false)); }

binder_exception_t exceptionFor(Publication::Error error) {
  switch (error) {
    case Publication::Error::kNone:
      return EX_NONE;
    case Publication::Error::kBadName:
      return EX_ILLEGAL_ARGUMENT;
    case Publication::Error::kUnsafeDirectory:
      return EX_SECURITY;
    case Publication::Error::kAlreadyPublished:
      return EX_ILLEGAL_STATE;
    case Publication::Error::kSystem:
      break;
  }
  return EX_TRANSACTION_FAILED;
}

}  // namespace

ProcessState& ProcessState::instance() {
  static ProcessState* const state = new ProcessState();
  return *state;
}

// The pool's own descriptors (its epoll set and eventfd) are made with the process state, so
// the transport's descriptors all exist from its first use on.
// So is the descriptor its listeners keep in reserve.
ProcessState::ProcessState() {
  ThreadPool::instance();
  binder_base::keepReserveDescriptor();
}

// =================================================================================================
// Connections

void ProcessState::addConnection(const std::shared_ptr<Connection>& connection) {
  MutexLock lock(mutex_);
  connections_.emplace(connection->id(), connection);
  ConnectionCount::instance().add(connection->peer().uid);
  if (serving_) connection->setPoolServed();
}

std::shared_ptr<Connection> ProcessState::connectionById(uint64_t id) {
  MutexLock lock(mutex_);
  auto at = connections_.find(id);
  return at != connections_.end() ? at->second : nullptr;
}

std::vector<std::string> ProcessState::recentKills() {
  MutexLock lock(mutex_);
  return std::vector<std::string>(recentKills_.begin(), recentKills_.end());
}

void ProcessState::countTables(size_t* connections, size_t* nodes, size_t* proxies) {
  std::vector<std::shared_ptr<Connection>>
      live;  // read outside mutex_: kill() takes it after mutex_
  {
    MutexLock lock(mutex_);
    for (const auto& [id, connection] : connections_) live.push_back(connection);
  }
  *connections = live.size();
  *nodes = 0;
  *proxies = 0;
  for (const auto& connection : live) connection->countObjects(nodes, proxies);
}

void ProcessState::removeConnection(const Connection* connection, const char* reason) {
  std::shared_ptr<Connection> gone;  // dropped after the lock
  {
    MutexLock lock(mutex_);
    auto at = connections_.find(connection->id());
    if (at != connections_.end()) {
      gone = std::move(at->second);
      connections_.erase(at);
      ConnectionCount::instance().give(connection->peer().uid);
    }
    recentKills_.push_back("pid " + std::to_string(connection->peer().pid) + ": " + reason);
    if (recentKills_.size() > kRecentKills) recentKills_.pop_front();
    for (auto client = clients_.begin(); client != clients_.end();) {
      const std::shared_ptr<Connection> live = client->second.lock();
      client = (!live || live.get() == connection) ? clients_.erase(client) : std::next(client);
    }
    for (auto peer = peers_.begin(); peer != peers_.end();) {
      const std::shared_ptr<Connection> live = peer->second.connection.lock();
      const bool none = !live || live.get() == connection;
      if (none) peer->second.connection.reset();
      peer = none && !peer->second.dialling ? peers_.erase(peer) : std::next(peer);
    }
    peersChanged_.notify_all();
    if (acceptPaused_) {
      acceptPaused_ = false;  // a descriptor is about to be free
      rearmListeners();
    }
  }
}

std::shared_ptr<Connection> ProcessState::peerConnection(const PeerKey& key) {
  auto peer = peers_.find(key);
  if (peer == peers_.end()) return nullptr;
  std::shared_ptr<Connection> connection = peer->second.connection.lock();
  return connection && !connection->dead() ? connection : nullptr;
}

void ProcessState::forgetPeerIfUnused(const PeerKey& key) {
  auto peer = peers_.find(key);
  if (peer != peers_.end() && !peer->second.dialling && !peerConnection(key)) {
    peers_.erase(peer);
  }
}

std::shared_ptr<Connection> ProcessState::awaitPeer(MutexLock& lock, const PeerKey& key,
                                                    HandshakeDeadline deadline) {
  lock.waitUntil(peersChanged_, deadline,
                 [&]() REQUIRES(mutex_) { return peerConnection(key) != nullptr; });
  return peerConnection(key);
}

std::shared_ptr<Connection> ProcessState::connectionTo(const std::string& path) {
  std::shared_ptr<Connection> known;
  {
    MutexLock lock(mutex_);
    auto at = clients_.find(path);
    if (at != clients_.end()) known = at->second.lock();
  }
  // checkAlive may kill the connection, which takes mutex_: call it unlocked.
  if (known && known->checkAlive()) return known;

  UniqueFd fd = connectToSocket(path);
  if (!fd) return nullptr;
  const std::optional<PeerCredentials> peer = peerCredentials(fd.get());
  if (!peer) return nullptr;
  std::shared_ptr<Connection> connection = dial(std::move(fd), *peer);
  if (connection) {
    MutexLock lock(mutex_);
    if (!connection->dead()) clients_[path] = connection;
  }
  return connection;
}

std::shared_ptr<Connection> ProcessState::dial(UniqueFd fd, PeerCredentials creds) {
  const HandshakeDeadline deadline = handshakeDeadline();
  FrameReader reader;  // what it reads past the handshake goes on to the Connection
  Frame frame;
  HelloFrame theirs;
  if (!readFrameUntil(fd.get(), &reader, deadline, &frame) ||
      handshakeStep(frame, /*expectHello=*/true, &theirs) != HandshakeStep::kHello) {
    return nullptr;
  }
  const PeerKey key{creds.pid, theirs.token};

  // A connection to that process already in use (or being made by another thread) is taken
  // instead: `fd` then closes unused, which the listener expects.
  for (;;) {
    std::shared_ptr<Connection> existing;
    {
      MutexLock lock(mutex_);
      existing = peerConnection(key);
      if (!existing) {
        auto peer = peers_.find(key);
        if (peer == peers_.end() || !peer->second.dialling) {
          peers_[key].dialling = true;
          break;
        }
        const bool settled = lock.waitUntil(peersChanged_, deadline, [&]() REQUIRES(mutex_) {
          auto p = peers_.find(key);
          return p == peers_.end() || !p->second.dialling || peerConnection(key) != nullptr;
        });
        if (!settled) return nullptr;
        continue;
      }
    }
    // Unlocked: finding it dead kills it, which takes mutex_.
    if (existing->checkAlive()) return existing;
  }

  HandshakeStep welcome = HandshakeStep::kBroken;
  if (sendAtOnce(fd.get(), encodeHello(ownHello())) &&
      readFrameUntil(fd.get(), &reader, deadline, &frame)) {
    welcome = handshakeStep(frame, /*expectHello=*/false, &theirs);
  }
  const bool answered = welcome == HandshakeStep::kAccepted || welcome == HandshakeStep::kRefused;
  const bool accepted = welcome == HandshakeStep::kAccepted;
  std::shared_ptr<Connection> made;
  std::shared_ptr<Connection> existing;
  {
    MutexLock lock(mutex_);
    peers_[key].dialling = false;
    existing = peerConnection(key);
    if (accepted && !existing) {
      made = Connection::create(std::move(fd), creds, /*established=*/true, theirs.onewayRoom,
                                std::move(reader));
      peers_[key].connection = made;
      connections_.emplace(made->id(), made);
      ConnectionCount::instance().add(made->peer().uid);
      if (serving_) made->setPoolServed();
    }
    peersChanged_.notify_all();
    // Refused: the peer uses another connection to us, which is ours too once its handshake
    // ends (on a pool thread or another of our threads).
    if (!made && answered && !existing) existing = awaitPeer(lock, key, deadline);
    if (!made && !existing) forgetPeerIfUnused(key);
  }
  if (made) return made;
  return existing && existing->checkAlive() ? existing : nullptr;
}

bool ProcessState::admit(const std::shared_ptr<Connection>& connection, const HelloFrame& hello) {
  if (hello.version != kHandshakeVersion) return false;
  const PeerKey key{connection->peer().pid, hello.token};
  for (;;) {
    std::shared_ptr<Connection> existing;
    {
      MutexLock lock(mutex_);
      existing = peerConnection(key);
      if (!existing) {
        auto peer = peers_.find(key);
        const bool dialling = peer != peers_.end() && peer->second.dialling;
        // Each side dialled the other at once: both keep the connection the lower token dialled.
        if (dialling && !(hello.token < ownToken())) {
          refuse(*connection);
          return false;
        }
        // WELCOME leaves before anyone can find the connection and write to it.
        if (connection->dead() || !connection->sendWelcome(true)) return false;
        connection->establish();
        peers_[key].connection = connection;
        peersChanged_.notify_all();
        return true;
      }
    }
    // That process has a connection to us already, unless it just closed it: look, unlocked.
    if (existing->checkAlive()) {
      refuse(*connection);
      return false;
    }
  }
}

// =================================================================================================
// Publishing

binder_exception_t ProcessState::publish(AIBinder* binder, const std::string& dir,
                                         const char* instance) {
  Publication::Error error = Publication::Error::kNone;
  std::optional<std::string> encoded = encodeInstanceName(instance);
  if (!encoded) return EX_ILLEGAL_ARGUMENT;
  const std::string path = socketPathFor(dir, *encoded);
  StrongBinder previous;  // dropped after the lock
  {
    MutexLock lock(mutex_);
    if (listeners_.find(path) == listeners_.end()) {
      // Visible to lookups only once this process serves, so that they never wait on it.
      std::optional<Publication> publication =
          Publication::create(dir, instance, &error, /*visible=*/serving_);
      if (!publication) return exceptionFor(error);
      static const bool cleanupRegistered =
          (::atexit(&ProcessState::removePublishedFiles),
           ::at_quick_exit(&ProcessState::removePublishedFiles), true);
      (void)cleanupRegistered;
      auto added = listeners_.emplace(path, Listener{std::move(*publication), instance}).first;
      if (serving_) {
        const int fd = added->second.publication.listenFd();
        ThreadPool::instance().watch(fd, ThreadPool::key(ThreadPool::Source::kListener, fd),
                                     /*armed=*/true);
      }
    }
    // Published before (here or in another socket directory): like the in-process registry,
    // later lookups get the new binder; proxies handed out keep the old one.
    previous = std::exchange(published_[instance], StrongBinder::retain(binder));
  }
  return EX_NONE;
}

StrongBinder ProcessState::takePublishedForAnswer(const std::string& instance) {
  MutexLock lock(mutex_);
  auto published = published_.find(instance);
  if (published == published_.end()) return StrongBinder();
  RemoteHolders::instance().add(published->second.get());
  return published->second;
}

bool ProcessState::withdraw(const AIBinder* binder, const std::string& instance) {
  StrongBinder dropped;             // released after the lock
  std::optional<Publication> gone;  // closed after the lock
  {
    MutexLock lock(mutex_);
    auto published = published_.find(instance);
    if (published == published_.end() || published->second.get() != binder) return false;
    // Under mutex_, as takePublishedForAnswer: no lookup can take it between this check and the
    // end.
    if (RemoteHolders::instance().count(binder) != 0) return false;
    dropped = std::move(published->second);
    published_.erase(published);
    for (auto listener = listeners_.begin(); listener != listeners_.end(); ++listener) {
      if (listener->second.instance != instance) continue;
      const int fd = listener->second.publication.listenFd();
      ThreadPool::instance().unwatch(fd);
      if (accepting_.count(fd) != 0) {
        listener->second.publication.unlinkFiles();  // gone from the directory at once
        withdrawn_.emplace(fd, std::move(listener->second.publication));
      } else {
        gone.emplace(std::move(listener->second.publication));
      }
      listeners_.erase(listener);
      break;
    }
  }
  return true;
}

StrongBinder ProcessState::publishedAt(const std::string& path) {
  MutexLock lock(mutex_);
  auto listener = listeners_.find(path);
  if (listener == listeners_.end()) return StrongBinder();
  auto published = published_.find(listener->second.instance);
  return published != published_.end() ? published->second : StrongBinder();
}

void ProcessState::removePublishedFiles() {
  // Runs at exit or quick_exit while pool threads may still poll the sockets: unlink only, close
  // nothing.
  ProcessState& state = instance();
  MutexLock lock(state.mutex_);
  for (auto& [path, listener] : state.listeners_) listener.publication.unlinkFiles();
}

// =================================================================================================
// Serving

void ProcessState::startServing() {
  MutexLock lock(mutex_);
  if (serving_) return;
  serving_ = true;
  for (const auto& [path, listener] : listeners_) {
    const int fd = listener.publication.listenFd();
    ThreadPool::instance().watch(fd, ThreadPool::key(ThreadPool::Source::kListener, fd),
                                 /*armed=*/true);
  }
  for (const auto& [id, connection] : connections_) connection->setPoolServed();
  for (auto& [path, listener] : listeners_) {
    if (!listener.publication.makeVisible()) {
      binder_host::hostLog("%s stays unpublished: its socket could not take its name",
                           path.c_str());
    }
  }
}

void ProcessState::rearmListeners() {
  for (const auto& [path, listener] : listeners_) {
    const int fd = listener.publication.listenFd();
    ThreadPool::instance().arm(fd, ThreadPool::key(ThreadPool::Source::kListener, fd));
  }
}

bool ProcessState::admitsAccepted(const PeerCredentials& peer,
                                  std::vector<std::shared_ptr<Connection>>* evicted) {
  const TransportLimits& limits = transportLimits();
  // Counted with the RPC binder's connections: both share the limits.
  size_t ofUid = ConnectionCount::instance().ofUid(peer.uid);
  size_t pending = 0;
  std::shared_ptr<Connection> oldestPending;
  std::shared_ptr<Connection> oldestPendingOfUid;
  for (const auto& [id, connection] : connections_) {
    const bool sameUid = connection->peer().uid == peer.uid;
    if (connection->established() || connection->dead()) continue;
    ++pending;
    // Ids grow with time: the lowest is the oldest.
    if (!oldestPending || connection->id() < oldestPending->id()) oldestPending = connection;
    if (sameUid && (!oldestPendingOfUid || connection->id() < oldestPendingOfUid->id())) {
      oldestPendingOfUid = connection;
    }
  }
  size_t total = ConnectionCount::instance().total();
  auto evict = [&](std::shared_ptr<Connection>& victim) {
    if (!victim) return false;
    if (victim->peer().uid == peer.uid) --ofUid;
    if (victim == oldestPendingOfUid) oldestPendingOfUid.reset();
    if (victim == oldestPending) oldestPending.reset();
    evicted->push_back(victim);
    --total;
    --pending;
    return true;
  };
  if (pending >= limits.maxPendingHandshakes) {
    std::shared_ptr<Connection> victim = oldestPending;
    evict(victim);
  }
  if (ofUid >= limits.maxConnectionsPerUid) {
    std::shared_ptr<Connection> victim = oldestPendingOfUid;
    if (!evict(victim)) return false;
  }
  if (total >= limits.maxConnections) {
    std::shared_ptr<Connection> victim = oldestPending;
    if (!evict(victim)) return false;
  }
  return true;
}

void ProcessState::sweep() {
  std::vector<std::shared_ptr<Connection>> live;
  {
    MutexLock lock(mutex_);
    // Descriptors may have come back without a connection of ours closing (RPC, files).
    if (acceptPaused_) {
      acceptPaused_ = false;
      rearmListeners();
    }
    live.reserve(connections_.size());
    for (const auto& [id, connection] : connections_) live.push_back(connection);
  }
  const TransportLimits& limits = transportLimits();
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
  for (const auto& connection : live) {
    if (!connection->established()) {
      if (now - connection->createdAtMs() > limits.handshakeTimeoutMs) {
        connection->kill("no handshake within the deadline");
      }
      continue;
    }
    const int64_t partialSince = connection->partialSinceMs();
    if (partialSince == 0 || now - partialSince <= limits.frameTimeoutMs) continue;
    // The rest may be in our socket, unread because every thread is busy: not the peer's fault.
    short revents = 0;
    if (waitFor(connection->fd(), POLLIN, 0, &revents) == IoStatus::kDone &&
        (revents & POLLIN) != 0) {
      continue;
    }
    connection->kill("a frame not finished within the deadline");
  }
}

void ProcessState::acceptOn(int listenFd) {
  {
    // The descriptor may have been withdrawn (or closed and reused) since the pool was woken.
    MutexLock lock(mutex_);
    const bool listening = std::any_of(
        listeners_.begin(), listeners_.end(),
        [&](const auto& entry) { return entry.second.publication.listenFd() == listenFd; });
    if (!listening) return;
    ++accepting_[listenFd];
  }
  const bool rearm = acceptWhatWaits(listenFd);
  std::optional<Publication> gone;  // closed after the lock
  MutexLock lock(mutex_);
  if (--accepting_[listenFd] > 0) return;
  accepting_.erase(listenFd);
  auto withdrawn = withdrawn_.find(listenFd);
  if (withdrawn != withdrawn_.end()) {
    gone.emplace(std::move(withdrawn->second));
    withdrawn_.erase(withdrawn);
    return;
  }
  if (rearm) {
    ThreadPool::instance().arm(listenFd, ThreadPool::key(ThreadPool::Source::kListener, listenFd));
  }
}

bool ProcessState::acceptWhatWaits(int listenFd) {
  for (int i = 0; i < kAcceptsPerTurn; ++i) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (binder_base::outOfDescriptors(errno)) {
        // The one waiting is refused through the reserve descriptor, so that the listener does
        // not stay readable (and spin) while nothing can be accepted.
        if (binder_base::refuseWithReserveDescriptor(listenFd, [](pid_t pid, uid_t uid) {
              binder_host::hostLog("connection from pid %d uid %u refused: out of descriptors",
                                   static_cast<int>(pid), static_cast<unsigned>(uid));
            })) {
          continue;
        }
        MutexLock lock(mutex_);
        acceptPaused_ = true;  // else the listener stays readable and we spin
        return false;          // re-armed when a connection closes, or by the next sweep
      }
      break;
    }
    UniqueFd owned(fd);
    const std::optional<PeerCredentials> peer = peerCredentials(fd);
    if (!peer) continue;
    std::vector<std::shared_ptr<Connection>> evicted;
    bool admitted = false;
    {
      MutexLock lock(mutex_);
      admitted = admitsAccepted(*peer, &evicted);
    }
    for (const auto& old : evicted)
      old->kill("still in its handshake when a newer connection came");
    if (!admitted) {
      binder_host::hostLog("connection from pid %d uid %u refused: too many connections",
                           static_cast<int>(peer->pid), static_cast<unsigned>(peer->uid));
      continue;
    }
    // Our HELLO first; the peer's answer comes through the reader (Connection::takeHello).
    if (!sendAtOnce(fd, encodeHello(ownHello()))) continue;
    // The peer's room comes with its HELLO.
    addConnection(Connection::create(std::move(owned), *peer, /*established=*/false,
                                     /*peerOnewayRoom=*/0));
  }
  return true;
}

}  // namespace binder_transport
