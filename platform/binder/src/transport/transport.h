// Cross-process transport of the host binder stand-in: what service_manager.cpp and process.cpp
// call to reach other processes.
//
// Design
// ======
// On a device the kernel's binder driver carries transactions between processes. On the host the
// same semantics ride on Unix-domain stream sockets:
//
//   - A published instance is a listening socket in the socket directory (socket_dir.h), held
//     exclusively by its publisher through a lock file. A client connects once per instance and
//     reuses that connection (and its proxy) while it lives.
//   - One connection carries both directions: calls, replies, and reference-count messages
//     (frame.h). Node 0 of a connection is the published binder; binders inside parcels travel
//     as entries of the frame's object table, each naming a node of the sender (the receiver gets
//     a proxy, one AIBinder* per remote object) or of the receiver (the object comes home as
//     itself). A process can name only nodes it was sent on that connection.
//   - A proxy keeps the owner's object alive; when the proxy goes, or the connection drops, the
//     owner's count falls (connection.h).
//   - A two-way call blocks its thread. While it waits, the thread serves the calls the peer makes
//     back to it inside that call, so callbacks work in a process without a thread pool. Other
//     incoming calls run on the pool (thread_pool.h); oneway calls to one object run one at a
//     time in the order sent.
//   - When a peer dies, calls on its proxies fail with STATUS_DEAD_OBJECT and death recipients
//     run on a background thread.
//   - Inside an incoming call the caller's uid and pid are those the kernel reports for the
//     socket (SO_PEERCRED), never anything the peer wrote.
//   - Limits as on a device: at most 1 MiB - 8 KiB of parcel data per transaction, checked by the
//     sender (STATUS_FAILED_TRANSACTION, nothing sent) and by the receiver before it allocates (a
//     malformed or oversized frame closes that one connection).
//
// Threads: loading the library starts none. The pool's I/O thread (accepting connections,
// reading every connection), its workers and the background thread start when first needed
// (the pool when the process starts or joins it).

#pragma once

#include <android/binder_status.h>

#include <cstdint>

#include "binder_internal.h"

namespace binder_transport {

// Publishes `binder` under `instance` for other processes. EX_NONE on success;
// EX_ILLEGAL_ARGUMENT for an empty name or one whose socket path is too long;
// EX_ILLEGAL_STATE when another live process publishes that name; EX_SECURITY when the socket
// directory is unsafe (see socket_dir.h); EX_TRANSACTION_FAILED for other system errors.
// Publishing a name again from the same process replaces the binder for new connections.
binder_exception_t publishService(AIBinder* binder, const char* instance);

// The proxy of the service another process publishes under `instance`, or empty when there is
// none right now (no socket, nobody listening, unsafe directory). Does not wait.
binder_host::StrongBinder findRemoteService(const char* instance);

// Bounded wait of AServiceManager_getService, as on a device.
constexpr int64_t kGetServiceTimeoutMs = 5000;

// Thread pool (see thread_pool.h).
bool setThreadPoolMaxThreadCount(uint32_t count);
void startThreadPool();
bool isThreadPoolStarted();
[[noreturn]] void joinThreadPool();

}  // namespace binder_transport
