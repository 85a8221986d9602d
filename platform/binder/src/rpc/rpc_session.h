// One RPC binder session: the connections between one client and one server, the addresses of
// the objects either side sent in it, and their reference counts (rpc_wire.h for the bytes).
//
// Connections
// ===========
// Each connection has a direction. On an *outgoing* one this side sends transactions and reads
// their replies; nobody reads it otherwise. An *incoming* one is served by a thread of this side
// that reads commands until the session ends. A thread picks a connection for a call as the
// platform does (so that the peer sees the same traffic): the connection it is serving when it
// serves a two-way call (a nested call goes back the way the outer one came), else one it has
// reserved, else a free outgoing one; reference-count decrements fall back to the connection it
// serves. Oneway calls rotate over the outgoing connections.
//
// Objects
// =======
// An object's address is assigned by its owner the first time it sends it; the receiver of an
// unknown address of the other side gets a proxy (binder_host::ProxyBinder, with the session as
// its channel), one per address. Each side counts, per address, the references it sent and
// received: the owner acknowledges what it received with DEC_STRONG right after running a call on
// the object (before the reply) or when its own object comes back in a parcel; a proxy holder
// sends what it received when its proxy goes. When a side's table empties the session ends; so
// does any broken, malformed or refused stream, and then every proxy of the session dies (death
// recipients run) and every object held for the peer is released.
//
// Sources: rpc_connection.cpp (one socket's reads and writes), rpc_session.cpp (connections
// added, the session's end, objects and their counts), rpc_calls.cpp (picking a connection,
// calls, serving), rpc_client_setup.cpp (a client's setup).
//
// Locks: a session has one mutex (mutex_), for its connection lists and reservations, its
// object table and its end; it is never held while sending, reading, calling an object or
// running death recipients, and nothing of another object is locked under it except a proxy's
// weak reference (promoted). An RpcServer's mutex is taken before a session's. Each connection
// has a write mutex of its own, taken with no session lock held, so that one message goes out
// whole.
//
// Limits: the whole setup of a connection must arrive within the host transport's handshake
// timeout of the connection's start, a whole message within its frame timeout of the moment its
// first byte was read (not restarted by each piece); bodies over kMaxBodySize are refused
// before anything is allocated, and a connection holds at most two batches of descriptors
// (RpcReader). A server's connections count against BINDER_HOST_MAX_CONNECTIONS (and, for Unix
// peers, BINDER_HOST_MAX_CONNECTIONS_PER_UID) together with the host transport's; a session
// takes at most kMaxServerCallConnections connections for the server's calls. A oneway call
// queued behind a missing one costs kQueuedOnewayCost plus its bytes of the shared budget
// (BINDER_HOST_MAX_BUFFERED_BYTES), and an object queues at most kMaxQueuedOneway of them;
// beyond either the session ends. Every refusal is logged with the peer's pid and uid.
// A two-way call gives up after the calling thread's call timeout (binder_base::callTimeoutMs)
// with STATUS_TIMED_OUT and ends the session: replies are paired with calls by their order on a
// connection, so a late reply cannot be told apart.
#pragma once

#include <android/binder_status.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/peer_limits.h"
#include "base/unique_fd.h"
#include "binder_internal.h"
#include "proxy.h"
#include "rpc/rpc_wire.h"
#include "thread_annotations.h"

struct AParcel;

namespace binder_rpc {

class RpcSession;

// Connections a server session takes for its own calls to the client (the client's incoming
// ones; the platform sets no cap, a client asks for as many as it has threads for them).
constexpr size_t kMaxServerCallConnections = 32;
// What a oneway call queued behind a missing one costs of the shared budget beyond its bytes:
// at least what holding it takes, so that empty calls are not free.
constexpr size_t kQueuedOnewayCost = 512;
inline size_t queuedOnewayCost(const Transaction& transaction) {
  return kQueuedOnewayCost + transaction.parcel.size() + 4 * transaction.fdOffsets.size();
}

// One stream socket of a session.
class RpcConnection {
 public:
  RpcConnection(binder_base::UniqueFd fd, bool outgoing);

  int fd() const { return fd_.get(); }
  bool outgoing() const { return outgoing_; }
  // Who is at the other end, as the kernel reports it (the process itself for non-Unix sockets).
  const binder_host::CallingIdentity& peer() const { return peer_; }
  // Counts the connection against the connection limits for as long as it lives (before it is
  // shared); false, nothing counted, beyond them.
  [[nodiscard]] bool countAgainstLimits();

  // Sends one whole message (with `fds`, as SCM_RIGHTS on its first bytes).
  [[nodiscard]] bool send(const std::vector<uint8_t>& bytes, const std::vector<int>& fds = {});
  // Reads exactly `size` bytes of setup (no descriptors), all of the setup within `timeoutMs`
  // of the connection's start: a peer sending it a byte at a time gains nothing.
  [[nodiscard]] bool readSetup(uint8_t* out, size_t size, int timeoutMs);
  // The next command; false when the stream ended, failed, stalled or was malformed, with the
  // reason in `*why`.
  [[nodiscard]] bool readMessage(Message* out, const char** why);
  // Ends both directions: a thread blocked reading it returns.
  void shutdownSocket();
  // Whether bytes wait to be read (without waiting for any).
  [[nodiscard]] bool readable();

 private:
  using Clock = std::chrono::steady_clock;

  [[nodiscard]] bool readNextMessage(Message* out, const char** why);

  binder_base::UniqueFd fd_;
  const bool outgoing_;
  const bool peerOnUnixSocket_;
  const binder_host::CallingIdentity peer_;
  const Clock::time_point started_ = Clock::now();
  binder_base::ConnectionSlot slot_;  // set before the connection is shared
  // One message at a time on the socket: taken by send() alone, with no session lock held.
  binder_base::Mutex writeMutex_;
  // Read by one thread at a time (the one serving it, or the caller waiting on it).
  RpcReader reader_;
  // When the first byte of the message reader_ assembles was read; unset between messages.
  std::optional<Clock::time_point> messageStarted_;
};

struct SessionSettings {
  bool isServer = false;
  FdMode fdMode = FdMode::kNone;
  // What GET_MAX_THREADS answers: the server's max threads, or the client's incoming threads.
  size_t maxIncomingThreads = 0;
};

class RpcSession final : public binder_host::RpcObjectResolver,
                         public binder_host::ProxyChannel,
                         public std::enable_shared_from_this<RpcSession> {
 public:
  explicit RpcSession(SessionSettings settings) : settings_(settings) {}
  ~RpcSession() override;

  const SessionSettings& settings() const { return settings_; }
  void setSessionId(std::vector<uint8_t> id) { sessionId_ = std::move(id); }
  const std::vector<uint8_t>& sessionId() const { return sessionId_; }
  // The server's root, answered to GET_ROOT.
  void setRoot(binder_host::StrongBinder root) { root_ = std::move(root); }

  // Adds a connection this side calls on. False once the session ended, or (for a server) beyond
  // kMaxServerCallConnections; `*why` then says which.
  [[nodiscard]] bool addOutgoing(std::shared_ptr<RpcConnection> connection,
                                 const char** why = nullptr) EXCLUDES(mutex_);
  // Adds a connection this side serves; false once the session ended or when it would exceed
  // the incoming threads (the connection is then to be dropped).
  [[nodiscard]] bool addIncoming(std::shared_ptr<RpcConnection> connection) EXCLUDES(mutex_);
  // Serves an incoming connection on the calling thread until it or the session ends.
  void serve(const std::shared_ptr<RpcConnection>& connection) EXCLUDES(mutex_);

  // A call to the object at `address` (0: a special transaction) on a connection picked as the
  // platform picks it. `request` must be an RPC parcel (or empty); `reply` gets the answer.
  [[nodiscard]] binder_status_t transact(uint64_t address, uint32_t code, const AParcel& request,
                                         AParcel* reply, binder_flags_t flags) override
      EXCLUDES(mutex_);

  // Ends the session: every connection closes, waiting callers fail with STATUS_DEAD_OBJECT,
  // proxies die, objects held for the peer are released. `why` is logged (BINDER_HOST_LOG).
  void terminate(const char* why) EXCLUDES(mutex_);
  [[nodiscard]] bool terminated() const EXCLUDES(mutex_);

  // ---- For the proxies of the peer's objects (binder_host::ProxyChannel) ---------------------
  [[nodiscard]] bool checkAlive() override { return !terminated(); }
  // The process of the session's first connection, as the kernel reports it.
  binder_host::CallingIdentity peerIdentity() const override EXCLUDES(mutex_);
  binder_host::WireFormat wireFormat() const override { return binder_host::WireFormat::kRpc; }
  // Only on a session with an incoming thread: else STATUS_INVALID_OPERATION.
  [[nodiscard]] binder_status_t linkToDeathAllowed() const override;
  void proxyGone(const binder_host::ProxyBinder* proxy, uint64_t address) override EXCLUDES(mutex_);

  // The session's entries, for tests: addresses known and how many are proxies.
  size_t nodeCount() const EXCLUDES(mutex_);

  [[nodiscard]] binder_status_t binderEntering(uint64_t address, int32_t stability,
                                               binder_host::StrongBinder* out) override
      EXCLUDES(mutex_);

 private:
  struct Node {
    binder_host::StrongBinder local;  // an object of ours: held while the peer may hold it
    binder_host::WeakBinder proxy;    // the proxy of a peer's object
    // A proxy is kept alive while the owner has not acknowledged what it was sent (calls on it,
    // or itself in parcels), so that its release comes after the acknowledgements.
    binder_host::StrongBinder proxyPin;
    const AIBinder* proxyIdentity = nullptr;
    uint64_t timesSent = 0;
    uint64_t timesRecd = 0;
    uint64_t asyncSent = 0;
    uint64_t asyncExecuted = 0;
    std::map<uint64_t, Transaction> queuedOneway;  // by async number
    std::map<uint64_t, std::vector<binder_base::UniqueFd>> queuedFds;
  };
  enum class Use { kCall, kOneway, kRefcount };
  struct Picked {
    std::shared_ptr<RpcConnection> connection;
    bool reserved = false;  // released by releaseConnection
  };

  [[nodiscard]] bool isOwnAddress(uint64_t address) const;
  // Turns a parcel's binders into addresses and its descriptors into an index list.
  [[nodiscard]] binder_status_t flatten(const AParcel& parcel, std::vector<uint8_t>* bytes,
                                        std::vector<uint32_t>* fdOffsets, std::vector<int>* fds)
      EXCLUDES(mutex_);
  [[nodiscard]] binder_status_t unflatten(std::vector<uint8_t> bytes,
                                          const std::vector<uint32_t>& fdOffsets,
                                          std::vector<binder_base::UniqueFd> fds, AParcel* out);
  Picked pickConnection(Use use) EXCLUDES(mutex_);
  void releaseConnection(const Picked& picked) EXCLUDES(mutex_);
  // Applies the decrements already waiting on free outgoing connections, when a proxy waits for
  // them.
  void drainIdleConnections() EXCLUDES(mutex_);
  // Reads on `connection` until the reply to the call this thread sent on it.
  [[nodiscard]] binder_status_t waitForReply(const std::shared_ptr<RpcConnection>& connection,
                                             AParcel* reply) EXCLUDES(mutex_);
  // Handles one command read while serving or waiting; false ends the session.
  [[nodiscard]] bool handleCommand(const std::shared_ptr<RpcConnection>& connection,
                                   Message message) EXCLUDES(mutex_);
  [[nodiscard]] bool handleTransaction(const std::shared_ptr<RpcConnection>& connection,
                                       Transaction transaction,
                                       std::vector<binder_base::UniqueFd> fds) EXCLUDES(mutex_);
  // Runs one transaction on `target`; sends the acknowledging DEC_STRONG, then the reply.
  [[nodiscard]] bool runTransaction(const std::shared_ptr<RpcConnection>& connection,
                                    const binder_host::StrongBinder& target,
                                    const Transaction& transaction,
                                    std::vector<binder_base::UniqueFd> fds) EXCLUDES(mutex_);
  [[nodiscard]] bool answerSpecial(const std::shared_ptr<RpcConnection>& connection,
                                   const Transaction& transaction);
  [[nodiscard]] bool sendReply(const std::shared_ptr<RpcConnection>& connection, int32_t status,
                               const AParcel* parcel) EXCLUDES(mutex_);
  void applyDecStrong(const DecStrong& decStrong) EXCLUDES(mutex_);
  // Sends DEC_STRONG for what this side received of `address` beyond `keep`, if anything.
  void sendDecStrong(uint64_t address) EXCLUDES(mutex_);
  // Erases a node whose counts are both 0; true when the table became empty. What it held goes
  // to `released`, to be let go after the lock.
  [[nodiscard]] bool eraseIfUnused(std::map<uint64_t, Node>::iterator it,
                                   std::vector<binder_host::StrongBinder>* released)
      REQUIRES(mutex_);

  const SessionSettings settings_;
  // Set during setup, before the session serves or calls; read-only after.
  std::vector<uint8_t> sessionId_;
  binder_host::StrongBinder root_;

  // Taken after an RpcServer's mutex; held for table updates only (see "Locks" above).
  mutable binder_base::Mutex mutex_;
  // A reserved outgoing connection was released, one was added, or the session ended.
  std::condition_variable connectionFreed_;
  bool terminated_ GUARDED_BY(mutex_) = false;
  std::vector<std::shared_ptr<RpcConnection>> outgoing_ GUARDED_BY(mutex_);
  std::vector<std::shared_ptr<RpcConnection>> incoming_ GUARDED_BY(mutex_);
  // The thread that holds each outgoing connection for a call; a free one has no entry.
  std::map<const RpcConnection*, std::thread::id> holders_ GUARDED_BY(mutex_);
  binder_host::CallingIdentity peer_ GUARDED_BY(mutex_){};  // of the first connection
  size_t onewayOffset_ GUARDED_BY(mutex_) = 0;
  std::map<uint64_t, Node> nodes_ GUARDED_BY(mutex_);
  std::map<const AIBinder*, uint64_t> addressOfLocal_ GUARDED_BY(mutex_);
  uint32_t nextId_ GUARDED_BY(mutex_) = 0;
  bool everHadNodes_ GUARDED_BY(mutex_) = false;
};

// Client setup (the platform's order): the first connection asks for a new session, then
// GET_MAX_THREADS and GET_SESSION_ID on it, the further outgoing connections, the incoming ones
// (each served by a thread of this process), and only then GET_ROOT. `connect` answers a new
// connected socket or an invalid one.
struct ClientSettings {
  FdMode fdMode = FdMode::kNone;
  size_t maxOutgoingConnections = 10;
  size_t maxIncomingThreads = 0;
};
template <typename Connect>
binder_host::StrongBinder setupClient(const ClientSettings& settings, Connect connect);

// The non-template part of setupClient.
class ConnectionSource {
 public:
  virtual ~ConnectionSource() = default;
  virtual binder_base::UniqueFd connect() = 0;
};
binder_host::StrongBinder setupClientSession(const ClientSettings& settings,
                                             ConnectionSource* source);

template <typename Connect>
binder_host::StrongBinder setupClient(const ClientSettings& settings, Connect connect) {
  struct Source final : ConnectionSource {
    explicit Source(Connect& c) : c_(c) {}
    binder_base::UniqueFd connect() override { return c_(); }
    Connect& c_;
  } source(connect);
  return setupClientSession(settings, &source);
}

}  // namespace binder_rpc
