// Per-process state of the transport: live connections and published instances, whose sockets
// go into the thread pool's epoll set once the pool runs (thread_pool.h): pool threads accept
// and read them.
//
// One connection per peer process
// ===============================
// peers_ knows each peer process (PeerKey: kernel pid and the token from its HELLO) with the one
// connection used to reach it, whichever side opened it. Connecting to an instance's socket
// tells, from the listener's HELLO, which process is there; if a live connection to it exists
// already the new socket is closed unused and the instance is looked up over the existing one.
// Otherwise the two sides agree on the new connection: the connecting side marks the peer as
// being dialled and sends its HELLO; the accepting side admits it (WELCOME 1) unless it already
// has a live connection to that process, or is itself dialling it at that moment and the other
// side's token is the higher one, so of two connections dialled at once both keep the one
// dialled by the lower token. A refused side waits for that winner. Either side registers a
// connection only once WELCOME is decided, and nothing but the handshake is sent before that.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/unique_fd.h"
#include "connection.h"
#include "handshake.h"
#include "socket_dir.h"
#include "thread_annotations.h"

namespace binder_transport {

class ProcessState {
 public:
  // Lives for the rest of the process (never destroyed).
  static ProcessState& instance();

  // ---- Connections ---------------------------------------------------------------------------

  // Tracks a new connection; once the pool runs, pool threads read it too.
  void addConnection(const std::shared_ptr<Connection>& connection) EXCLUDES(mutex_);
  // Forgets a dead connection (called by Connection::kill), keeping why it died.
  void removeConnection(const Connection* connection, const char* reason) EXCLUDES(mutex_);
  // The live connection with this id (Connection::id), or null.
  std::shared_ptr<Connection> connectionById(uint64_t id) EXCLUDES(mutex_);
  // Diagnostics: why the last few connections died, oldest first, each as
  // "pid <pid>: <reason>".
  std::vector<std::string> recentKills() EXCLUDES(mutex_);

  // The live connection to the process listening at `path`: the one already used for that
  // process, else a new one (with the handshake). Null when nobody listens or answers there
  // within kHandshakeTimeoutMs.
  std::shared_ptr<Connection> connectionTo(const std::string& path) EXCLUDES(mutex_);

  // Server side: the peer's HELLO arrived on `connection`, which this process accepted. True
  // when admitted (WELCOME 1 sent, established, registered as that peer's connection); false
  // when it must be closed.
  [[nodiscard]] bool admit(const std::shared_ptr<Connection>& connection, const HelloFrame& hello)
      EXCLUDES(mutex_);

  // Live connections and the sizes of their tables (ABinderHost_getTransportCounts).
  void countTables(size_t* connections, size_t* nodes, size_t* proxies) EXCLUDES(mutex_);

  // ---- Publishing ----------------------------------------------------------------------------

  [[nodiscard]] binder_exception_t publish(AIBinder* binder, const std::string& dir,
                                           const char* instance) EXCLUDES(mutex_);
  // What this process publishes under `instance`, for a peer's LOOKUP: counted as a holder of
  // it (holders.h) until the caller removes it from RemoteHolders; null for none.
  binder_host::StrongBinder takePublishedForAnswer(const std::string& instance) EXCLUDES(mutex_);
  // What this process publishes at the socket `path`; null for none.
  binder_host::StrongBinder publishedAt(const std::string& path) EXCLUDES(mutex_);
  // Stops publishing `binder` under `instance` when no other process holds it (holders.h): its
  // socket and lock go, so the name is free for any process. False, with nothing changed, when
  // it is held or `instance` does not name `binder`.
  [[nodiscard]] bool withdraw(const AIBinder* binder, const std::string& instance) EXCLUDES(mutex_);

  // ---- Serving (pool threads) ---------------------------------------------------------------

  // Puts every listener and connection into the pool's epoll set (from ThreadPool::start);
  // later ones go there as they come.
  void startServing() EXCLUDES(mutex_);
  // A pool thread was woken for the listener `listenFd`: accepts what waits there, then
  // re-arms it (unless out of descriptors: then when a connection closes).
  void acceptOn(int listenFd) EXCLUDES(mutex_);
  // Closes the connections past their deadlines (peer_limits.h): an accepted one still in its
  // handshake after BINDER_HOST_HANDSHAKE_TIMEOUT_MS, one whose incomplete frame has waited for
  // its rest longer than BINDER_HOST_FRAME_TIMEOUT_MS (unless the rest is there, unread by us).
  void sweep() EXCLUDES(mutex_);

 private:
  struct Listener {
    Publication publication;
    std::string instance;
  };
  struct Peer {
    std::weak_ptr<Connection> connection;  // the one in use; expired or dead: none
    bool dialling = false;                 // a thread of ours is in a handshake with it
  };

  ProcessState();
  void rearmListeners() REQUIRES(mutex_);
  // acceptOn's work: false when it paused accepting (out of descriptors).
  [[nodiscard]] bool acceptWhatWaits(int listenFd) EXCLUDES(mutex_);
  // Whether a connection from `peer` may be added under the connection limits; when the room is
  // taken by connections still in their handshake, the oldest of them goes to `evicted` instead
  // (closed by the caller, without mutex_).
  [[nodiscard]] bool admitsAccepted(const PeerCredentials& peer,
                                    std::vector<std::shared_ptr<Connection>>* evicted)
      REQUIRES(mutex_);
  static void removePublishedFiles();
  // The live connection registered for `key`, or null.
  std::shared_ptr<Connection> peerConnection(const PeerKey& key) REQUIRES(mutex_);
  // Drops the entry of `key` when it holds nothing any more.
  void forgetPeerIfUnused(const PeerKey& key) REQUIRES(mutex_);
  // connectTo's handshake on a freshly connected socket.
  std::shared_ptr<Connection> dial(binder_base::UniqueFd fd, PeerCredentials creds)
      EXCLUDES(mutex_);
  // Waits, with mutex_ held through `lock` (let go while it sleeps), until `key` has a live
  // connection or `deadline` passed.
  std::shared_ptr<Connection> awaitPeer(binder_base::MutexLock& lock, const PeerKey& key,
                                        HandshakeDeadline deadline) REQUIRES(mutex_);

  // Everything below. Taken before any lock of a Connection (connection.h, "Locks") and
  // RemoteHolders' lock; never taken with a Connection's lock held, so that kill(), which
  // reaches removeConnection, and checkAlive() are called with it let go.
  binder_base::Mutex mutex_;
  std::condition_variable peersChanged_;
  std::unordered_map<uint64_t, std::shared_ptr<Connection>> connections_
      GUARDED_BY(mutex_);  // by id
  std::deque<std::string> recentKills_ GUARDED_BY(mutex_);
  std::map<PeerKey, Peer> peers_ GUARDED_BY(mutex_);
  // By socket path, a shortcut.
  std::map<std::string, std::weak_ptr<Connection>> clients_ GUARDED_BY(mutex_);
  std::map<std::string, Listener> listeners_ GUARDED_BY(mutex_);  // by socket path
  // Withdrawn listeners a pool thread still accepts on: closed when the last one is done, so
  // that their descriptor number is not reused under it. By descriptor.
  std::map<int, Publication> withdrawn_ GUARDED_BY(mutex_);
  std::map<int, int> accepting_
      GUARDED_BY(mutex_);  // pool threads in acceptOn, by listener descriptor
  // What each published name answers (one binder per name, as in the in-process registry).
  std::map<std::string, binder_host::StrongBinder> published_ GUARDED_BY(mutex_);
  bool serving_ GUARDED_BY(mutex_) = false;
  bool acceptPaused_ GUARDED_BY(mutex_) =
      false;  // out of descriptors: stop accepting until one closes
};

}  // namespace binder_transport
