// setupClientSession: a client's RPC session, set up in the platform's order (rpc_session.h).
#include "rpc/rpc_session.h"

#include <android/binder_parcel.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "base/peer_limits.h"
#include "parcel_internal.h"

namespace binder_rpc {

using binder_base::UniqueFd;
using binder_host::StrongBinder;

namespace {

// Builds the bytes a client sends first on a connection. An empty `sessionId` makes the server
// create a session; a non-empty one must match a session it already has. `incoming` is seen from
// the client: the server will call on that connection, so the "cci" is left for the server to
// send.
std::vector<uint8_t> connectionOpening(const ClientSettings& settings,
                                       const std::vector<uint8_t>& sessionId, bool incoming) {
  ConnectionHeader header;
  header.options = incoming ? kOptionIncoming : 0;
  header.fdMode = settings.fdMode;
  header.sessionId = sessionId;
  std::vector<uint8_t> bytes = encodeConnectionHeader(header);
  // The side that calls on a connection opens it with "cci".
  if (!incoming) {
    const std::vector<uint8_t> init = encodeConnectionInit();
    bytes.insert(bytes.end(), init.begin(), init.end());
  }
  return bytes;
}

}  // namespace

// Returns the server's root, or a null binder on any failure. Connections open one after another:
// the first creates the session, and the rest join it by id.
StrongBinder setupClientSession(const ClientSettings& settings, ConnectionSource* source) {
  SessionSettings sessionSettings;
  sessionSettings.isServer = false;
  sessionSettings.fdMode = settings.fdMode;
  sessionSettings.maxIncomingThreads = settings.maxIncomingThreads;
  auto session = std::make_shared<RpcSession>(sessionSettings);
  // By the time this runs the session may hold connections and have detached threads serving them,
  // so it is terminated before the null binder goes back.
  auto fail = [&](const char* why) {
    session->terminate(why);
    return StrongBinder();
  };
  const int handshakeMs = binder_base::transportLimits().handshakeTimeoutMs;

  UniqueFd fd = source->connect();
  if (!fd) return StrongBinder();
  auto first = std::make_shared<RpcConnection>(std::move(fd), true);
  if (!first->send(connectionOpening(settings, {}, false))) return fail("a write failed");
  uint8_t response[kNewSessionResponseSize];
  uint32_t version = 0;
  // Read before the connection joins the session, since `transact` below expects replies on the
  // same socket.
  if (!first->readSetup(response, sizeof(response), handshakeMs) ||
      !decodeNewSessionResponse(response, &version)) {
    return fail("the server refused the session");
  }
  if (!session->addOutgoing(first)) return fail("setup");

  AParcel none;
  AParcel maxThreadsReply;
  int32_t serverThreads = 0;
  // A count of zero or less is refused before the cast to `size_t` below, where -1 would turn into
  // a huge limit.
  if (session->transact(0, kGetMaxThreads, none, &maxThreadsReply, 0) != STATUS_OK ||
      AParcel_readInt32(&maxThreadsReply, &serverThreads) != STATUS_OK || serverThreads <= 0) {
    return fail("GET_MAX_THREADS failed");
  }
  AParcel idReply;
  int32_t idSize = 0;
  const uint8_t* id = nullptr;
  if (session->transact(0, kGetSessionId, none, &idReply, 0) != STATUS_OK ||
      AParcel_readInt32(&idReply, &idSize) != STATUS_OK || idSize != kSessionIdSize ||
      (id = idReply.readInPlace(kSessionIdSize)) == nullptr) {
    return fail("GET_SESSION_ID failed");
  }
  // Must precede the loops below: with an empty id the server would take each further connection
  // for a new session.
  session->setSessionId(std::vector<uint8_t>(id, id + kSessionIdSize));

  // The first connection counts, so the loop starts at 1: 4 server threads and a maximum of 2 open
  // one more, while a maximum of 0 still gives 1.
  const size_t outgoing = std::max<size_t>(
      1, std::min(static_cast<size_t>(serverThreads), settings.maxOutgoingConnections));
  for (size_t i = 1; i < outgoing; ++i) {
    UniqueFd more = source->connect();
    if (!more) return fail("a further connection could not be opened");
    auto connection = std::make_shared<RpcConnection>(std::move(more), true);
    // No response is read here, as the server sends one only for a new session.
    if (!connection->send(connectionOpening(settings, session->sessionId(), false)) ||
        !session->addOutgoing(connection)) {
      return fail("a write failed");
    }
  }
  for (size_t i = 0; i < settings.maxIncomingThreads; ++i) {
    UniqueFd more = source->connect();
    if (!more) return fail("an incoming connection could not be opened");
    auto connection = std::make_shared<RpcConnection>(std::move(more), false);
    if (!connection->send(connectionOpening(settings, session->sessionId(), true)) ||
        !session->addIncoming(connection)) {
      return fail("a write failed");
    }
    // Waiting for the server's "cci" here (the platform's client reads it on the serving
    // thread) costs one round trip once, and makes sure the server can call back on it before
    // the root is asked for.
    uint8_t init[kConnectionInitSize];
    // `handshakeMs` runs from the connection's own start, not from this call. The read must finish
    // before the thread below becomes the socket's reader.
    if (!connection->readSetup(init, sizeof(init), handshakeMs) || !isConnectionInit(init)) {
      return fail("an incoming connection did not start with cci");
    }
    // The thread's copies of both pointers keep session and connection alive until `serve`
    // returns.
    std::thread([session, connection]() { session->serve(connection); }).detach();
  }

  AParcel rootReply;
  StrongBinder root;
  // A null root counts as a failure too.
  if (session->transact(0, kGetRoot, none, &rootReply, 0) != STATUS_OK ||
      rootReply.readBinder(&root) != STATUS_OK || !root) {
    return fail("GET_ROOT failed");
  }
  return root;
}

}  // namespace binder_rpc
