/*
 * Extras of the host binder stand-in for tools and tests. A device has none of these: code that
 * must also build against the real NDK (the interface library) never includes this header.
 */
#pragma once

#include <android/binder_ibinder.h>

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Stability levels as carried in a binder's parcel slot. */
enum {
  ABINDER_HOST_STABILITY_UNDECLARED = 0,
  ABINDER_HOST_STABILITY_VENDOR = 0x03,
  ABINDER_HOST_STABILITY_SYSTEM = 0x0c,
  ABINDER_HOST_STABILITY_VINTF = 0x3f,
};

/* The stability level of a binder (see binder_stability.h); UNDECLARED for null. */
int32_t AIBinderHost_getStability(const AIBinder* binder);

/*
 * The channel a remote binder's calls travel on: one host-transport connection, or one RPC
 * session. Proxies reached through the same channel answer the same number; a number is never
 * reused in the process. For a daemon that keeps state per client where the pid does not tell
 * clients apart (every inet RPC client has the daemon's own). 0 for a local binder or null.
 */
uint64_t AIBinderHost_getChannelId(const AIBinder* binder);

/*
 * Hands a user transaction that this process is serving on to another binder of this process,
 * on the calling thread: `local`'s class serves `code` from the same request, read on from where
 * it stands, and writes its answer into the same reply. Nothing is read and written again, so
 * binders and descriptors arrive as they came, over whichever transport the call came. For a
 * binder that answers some codes itself in front of an object of the interface's own class.
 * STATUS_BAD_VALUE for a null or remote binder, a null parcel, or a code outside
 * FIRST_CALL_TRANSACTION..LAST_CALL_TRANSACTION.
 */
binder_status_t AIBinderHost_serveOn(AIBinder* local, transaction_code_t code, const AParcel* in,
                                     AParcel* out);

/* The number of binder objects held in a parcel's object table. */
int32_t AParcelHost_getObjectCount(const AParcel* parcel);

/* What this process's cross-process transport holds right now, for leak checks. */
typedef struct ABinderHostTransportCounts {
  int32_t connections; /* live connections to other processes */
  int32_t nodes;       /* local objects that peers hold references to */
  int32_t proxies;     /* proxies of remote objects */
} ABinderHostTransportCounts;
void ABinderHost_getTransportCounts(ABinderHostTransportCounts* counts);

/*
 * Two-way calls this thread makes to other processes give up after `milliseconds` with
 * STATUS_TIMED_OUT (the reply, should it come later, is discarded); 0: they wait without bound,
 * as on a device; -1: back to the process's setting, BINDER_HOST_CALL_TIMEOUT_MS (default 0). For
 * a daemon's threads that call its clients back, so that a frozen client cannot hold them.
 */
void ABinderHost_setThreadCallTimeout(int32_t milliseconds);

/* The number of file descriptors a parcel holds. */
int32_t AParcelHost_getFileDescriptorCount(const AParcel* parcel);

/* The most file descriptors one transaction may carry. */
enum { ABINDER_HOST_MAX_FDS_PER_TRANSACTION = 253 };

/*
 * Why this thread's last publish (AServiceManager_addService...) or lookup (check, get or
 * waitForService) published or found nothing, as BINDER_HOST_LOG=1 would log it: a refused
 * publish names its exception ("EX_SECURITY: socket directory /x is open to group or others
 * (chmod 700 it)"), a failed lookup only the reason ("no socket in /x"). Empty after a success.
 * Valid until this thread's next publish or lookup.
 */
const char* ABinderHost_lastServiceError(void);

/*
 * The socket directory services are published in and looked up in, as the environment chooses
 * it; empty when BINDER_HOST_DIR is set but not absolute. Valid until this thread's next call.
 */
const char* ABinderHost_socketDirectory(void);

/* One instance published in the socket directory. */
typedef struct ABinderHostPublishedService {
  const char* instance; /* "vendor.tavlo.hardware.zeld.IZeldLbs/default" */
  int32_t pid;          /* the publisher's, from its lock file; -1 when unknown */
  bool serving;         /* its socket accepts connections; else stale (its publisher died) */
} ABinderHostPublishedService;

/*
 * Calls `callback` for each instance whose socket is in the socket directory, in name order
 * (an `instance` pointer lives until the callback returns). Returns how many there were, or -1
 * when the directory is missing or unsafe (ABinderHost_lastServiceError says which).
 */
int32_t ABinderHost_forEachPublishedService(
    void* context, void (*callback)(const ABinderHostPublishedService* service, void* context));

/*
 * The RPC binder functions below (ARpcServerHost_*) are libbinder_rpc_unstable's, as is the C API
 * of binder_rpc_unstable.hpp: link it to use them.
 */

/*
 * RPC binder (binder_rpc_unstable.hpp) on a Unix-domain socket at any `path`: binds a new socket
 * there as ARpcServerHost_bindUnixDomain does (its mode left to the umask) and hands it to
 * ARpcServer_newBoundSocket. Null on failure (a refusal below, directory missing, bind refused).
 */
struct ARpcServer;
struct ARpcServer* ARpcServerHost_newUnixDomain(AIBinder* service, const char* path);

/*
 * A Unix-domain stream socket bound at `path` (close-on-exec, not yet listening), for
 * ARpcServer_newBoundSocket, its file made with mode `mode` from the start (0600: only its owner
 * may connect). Sets the process's umask while binding: call it before other threads start.
 * Refused: an empty path or one too long for a socket address, a path that exists and is not a
 * socket (a file, a directory, a symlink, which is not followed), a socket that something accepts
 * connections on, a path that cannot be looked at. A socket file nobody listens on any more is
 * replaced. Returns the socket, or -1 with the reason in `why` ("/x exists and is not a socket;
 * not replacing it"), cut to `whySize` bytes with its NUL; `why` may be null.
 */
int ARpcServerHost_bindUnixDomain(const char* path, mode_t mode, char* why, size_t whySize);

/*
 * The connections an RPC server serves per session (default 1), i.e. what it answers a client's
 * GET_MAX_THREADS: a client opens at most that many connections to call on. Before clients come.
 */
void ARpcServerHost_setMaxThreads(struct ARpcServer* server, size_t threads);

/*
 * For libbinder_rpc_unstable only: the RPC binder functions as implemented in this library,
 * beside the runtime they share (one per process, however many libraries are loaded). Its layout
 * belongs to the two libraries; nothing else calls it.
 */
struct ABinderHostRpcFunctions;
const struct ABinderHostRpcFunctions* ABinderHost_rpcFunctions(void);

#ifdef __cplusplus
}  // extern "C"
#endif
