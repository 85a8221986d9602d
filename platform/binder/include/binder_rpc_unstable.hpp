/*
 * RPC binder: binder transactions over stream sockets, in the platform's own wire protocol
 * (version 1), so that host code can call a service a device serves this way (servicedispatcher
 * plus adb forward) and the platform's RPC clients can call a host process's objects.
 *
 * A server serves one root binder; every client connection that asks for a new session gets its
 * own session, and objects passed in it are known only inside it. A client session is a set of
 * connections to one server; the root it answers is an ordinary AIBinder* of this NDK (proxies,
 * callbacks passed back, death recipients, AIBinder_dump all work on it). The service manager is
 * not involved: RPC is per server and per session.
 *
 * Host notes:
 *   - vsock: ARpcServer_newVsock and ARpcSession_setupVsockClient answer null where the host has
 *     no vsock support (AF_VSOCK refused), as they do on a failure of any other kind.
 *   - ARpcSession_setupUnixDomainClient keeps the device's meaning: it connects to
 *     /dev/socket/<name>. To reach a Unix-domain server at another path, connect in the callback
 *     of ARpcSession_setupPreconnectedClient; to serve on one, bind a socket to the path and give
 *     it to ARpcServer_newBoundSocket (ARpcServerHost_newUnixDomain of binder_host.h does both).
 *   - Death recipients fire on a proxy of a session with at least one incoming thread
 *     (ARpcSession_setMaxIncomingThreads > 0) when the session ends, as on a device.
 */
#pragma once

#include <android/binder_ibinder.h>

#include <stddef.h>

extern "C" {

struct ARpcServer;
struct ARpcSession;

/* How file descriptors in parcels travel in a session: not at all, as SCM_RIGHTS over a Unix
 * socket, or as Trusty handles (not available on the host). Values as on the wire. */
enum class ARpcSession_FileDescriptorTransportMode {
  None,
  Unix,
  Trusty,
};

/*
 * Servers. Each constructor takes a reference of its own on `service` (the root every session
 * gets), sets the socket up and listens; null on failure. A new server serves one connection per
 * session (max threads 1) and accepts only fd mode None.
 */

/* A vsock server on `port`; `cid` filters clients (VMADDR_CID_ANY for any). Null on a host
 * without vsock. */
ARpcServer* ARpcServer_newVsock(AIBinder* service, unsigned int cid, unsigned int port);

/* Takes ownership of `socketFd`, an already bound stream socket of any family (for a Unix
 * socket, at any path), and listens on it. Null (the socket closed) on failure. */
ARpcServer* ARpcServer_newBoundSocket(AIBinder* service, int socketFd);

/* Takes ownership of `bootstrapFd`, one end of a Unix socketpair; every client connection
 * arrives on it as 4 zero bytes carrying one connected socket as SCM_RIGHTS. */
ARpcServer* ARpcServer_newUnixDomainBootstrap(AIBinder* service, int bootstrapFd);

/* A TCP server on `address` (numeric IPv4 or IPv6, e.g. "127.0.0.1") and `port` (0 is not
 * useful: the chosen port is not reported). */
ARpcServer* ARpcServer_newInet(AIBinder* service, const char* address, unsigned int port);

/* Replaces the set of fd transport modes the server accepts for new sessions. */
void ARpcServer_setSupportedFileDescriptorTransportModes(
    ARpcServer* server, const ARpcSession_FileDescriptorTransportMode modes[], size_t modes_len);

/* Serves on a background thread and returns at once. */
void ARpcServer_start(ARpcServer* server);

/* Serves on the calling thread until the server is shut down (one joiner at a time). */
void ARpcServer_join(ARpcServer* server);

/* Stops serving: a join returns, every session ends. True once stopped. */
bool ARpcServer_shutdown(ARpcServer* server);

/* Shuts the server down and drops the handle. */
void ARpcServer_free(ARpcServer* server);

/*
 * Client sessions. A session is set up once, by one of the setup functions; each connects, opens
 * the session's connections and answers the server's root as a new strong reference (the
 * caller releases it with AIBinder_decStrong), or null on failure. Settings apply only before
 * setup.
 */

/* A new, unconnected session: at most 10 outgoing connections, no incoming threads, fd mode
 * None. */
ARpcSession* ARpcSession_new();

/* vsock; null on a host without vsock. */
AIBinder* ARpcSession_setupVsockClient(ARpcSession* session, unsigned int cid, unsigned int port);

/* Connects to the Unix socket /dev/socket/<name>, as on a device (the prefix is fixed). */
AIBinder* ARpcSession_setupUnixDomainClient(ARpcSession* session, const char* name);

/* Through a bootstrap socket of a server made by ARpcServer_newUnixDomainBootstrap; the fd is
 * not owned (it is duplicated). */
AIBinder* ARpcSession_setupUnixDomainBootstrapClient(ARpcSession* session, int bootstrapFd);

/* TCP to `address` (numeric) and `port`, e.g. "127.0.0.1" and an adb-forwarded port. */
AIBinder* ARpcSession_setupInet(ARpcSession* session, const char* address, unsigned int port);

/* Calls `requestFd(param)` for every connection the session opens; it answers a connected stream
 * socket (ownership passes to the session) or -1 to fail. */
AIBinder* ARpcSession_setupPreconnectedClient(ARpcSession* session, int (*requestFd)(void* param),
                                              void* param);

/* Before setup: how the session carries file descriptors (the server must accept the mode). */
void ARpcSession_setFileDescriptorTransportMode(ARpcSession* session,
                                                ARpcSession_FileDescriptorTransportMode mode);

/* Before setup: how many connections the server may call this process on outside its own calls
 * (callbacks from other threads, oneway callbacks) and whether death recipients can fire. */
void ARpcSession_setMaxIncomingThreads(ARpcSession* session, size_t threads);

/* Before setup: the most connections this process opens to call the server on (it opens no more
 * than the server serves). */
void ARpcSession_setMaxOutgoingConnections(ARpcSession* session, size_t connections);

/* Drops the handle; the session itself lives while binders of it do. */
void ARpcSession_free(ARpcSession* session);

}  // extern "C"
