// Cross-process transport of the host binder stand-in: what service_manager.cpp and process.cpp
// call to reach other processes.
//
// Design
// ======
// On a device the kernel's binder driver carries transactions between processes. On the host the
// same semantics ride on Unix-domain stream sockets:
//
//   - A published instance is a listening socket in the socket directory (socket_dir.h), held
//     exclusively by its publisher through a lock file.
//   - Two processes talk over one connection, whichever of them opened it and through whichever
//     instance (process_state.h). Opening one starts with a handshake in which each side names
//     its process by a random token (frame.h, "Handshake"); a client that finds it already has a
//     live connection to the process behind an instance closes the new socket and asks for the
//     instance over the one it has (LOOKUP). So within a process the same remote object is the
//     same AIBinder* however it was reached, and callbacks nest whichever instance a call went
//     through. The token only tells processes apart; it is never trusted for identity.
//   - A parcel's file descriptors ride with the frame that declares them, as SCM_RIGHTS
//     ancillary data of its send; the receiver matches them to that frame or closes the
//     connection and every descriptor that came (frame.h, "File descriptors").
//   - One connection carries both directions: lookups, calls, replies, and reference-count
//     messages (frame.h). Binders travel as entries of the frame's object table, each naming a
//     node of the sender (the receiver gets a proxy, one AIBinder* per remote object) or of the
//     receiver (the object comes home as itself); a looked-up instance arrives the same way. A
//     process can name only nodes it was sent on that connection.
//   - A proxy keeps the owner's object alive; when the proxy goes, or the connection drops, the
//     owner's count falls (connection.h).
//   - A two-way call blocks its thread, which reads the connection itself while it waits (with
//     or without a thread pool), so a reply reaches the thread waiting for it without a hand-off
//     when that thread is the reader; a reply read by another thread is passed to its owner.
//     While it waits, the thread also serves the calls the peer makes back to it inside that
//     call, so callbacks work in a process without a thread pool (connection.h, "Reading").
//   - Other incoming calls run on the pool (thread_pool.h): pool threads wait together on one
//     epoll set, and the thread that reads a call runs it and sends its reply. Oneway calls to
//     one object run one at a time in the order sent, a queued run of them as one batch on one
//     thread.
//   - When a peer dies, calls on its proxies fail with STATUS_DEAD_OBJECT and death recipients
//     run on a background thread (the proxy's links are the core's DeathLinks).
//   - Inside an incoming call the caller's uid and pid are those the kernel reports for the
//     socket (SO_PEERCRED), never anything the peer wrote.
//   - Limits as on a device: at most 1 MiB - 8 KiB of parcel data per transaction, checked by the
//     sender (STATUS_FAILED_TRANSACTION, nothing sent) and by the receiver before it allocates (a
//     malformed or oversized frame, or a broken handshake, closes that one connection, with a
//     reason kept for diagnostics).
//   - A process answers connections once its pool runs (pool threads accept them); a lookup
//     gives up on a listener that does not finish the handshake within kHandshakeTimeoutMs.
//
// Costs (bench/transport_bench.cpp measures them against raw sockets): a two-way call is one
// sendmsg and one receive on each side, plus the serving thread's epoll_wait and re-arm; the
// parcel's bytes are copied only by the kernel on the way out (header, data and object table go
// as one scatter-gather send) and, for a large parcel, on the way in (received straight into
// the storage the parcel adopts); socket buffers hold the largest transaction. A oneway call is
// its frame's part of one sendmsg and returns once the kernel has taken those bytes or the call
// was refused; it sets up nothing to wait for a reply. Oneway calls of several threads that find
// another send under way are joined, with no delay: whoever holds the write lock sends the ones
// queued meanwhile in one sendmsg once its own returns (connection.h, "Sending"). A single
// thread's stream still costs one sendmsg per call, since each call returns only after its own
// bytes went; the receiver takes in up to 64 KiB per receive and routes every whole frame of it
// in one turn, and a pool reader in a stream keeps reading for kStreamSpinUs before it sleeps,
// while the batch that runs the stream's calls waits as long for the next one before it ends
// (thread_pool.h): in a steady stream neither sleeps, so the sender's sends wake nobody.
//
// Seams: every frame leaves through Connection::sendFrame and arrives through
// Connection::readTurn; every socket loop is in base/io.h; FrameReader decodes bytes it is fed and
// knows no socket.
//
// Threads: loading the library starts none. Pool threads start with the pool (when the process
// starts or joins it), the background thread when first needed. A process that polls
// (ABinderProcess_setupPolling) instead serves on its own thread, one non-blocking turn of the
// pool's at a time (thread_pool.h, "Polling").

#pragma once

#include <android/binder_status.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "binder_internal.h"

namespace binder_transport {

// Publishes `binder` under `instance` for other processes; when refused, `*whyNot` says why,
// naming the directory. EX_NONE on success;
// EX_ILLEGAL_ARGUMENT for an empty name or one whose socket path is too long;
// EX_ILLEGAL_STATE when another live process publishes that name; EX_SECURITY when the socket
// directory is unsafe (see socket_dir.h); EX_TRANSACTION_FAILED for other system errors.
// Publishing a name again from the same process replaces the binder for later lookups.
[[nodiscard]] binder_exception_t publishService(AIBinder* binder, const char* instance,
                                                std::string* whyNot);

// Lazy services: whether other processes hold a published binder (holders.h).
// Stops publishing `binder` under `instance` for other processes when none of them holds it;
// false (nothing changed) when one does, or `instance` does not name `binder`.
[[nodiscard]] bool withdrawService(const AIBinder* binder, const char* instance);
// From now on `observer(binder, held)` is told each time the processes holding `binder` go from
// none to some, or back; it runs under the transport's locks and must only record and signal.
// Returns how many hold it now. `binder` must stay alive for the rest of the process.
size_t watchServiceHolders(const AIBinder* binder, void (*observer)(const AIBinder*, bool held));
// A stamp of what the socket directory publishes under `instance` (its socket file's identity):
// it changes whenever the name is published anew by any process; empty when none is there.
[[nodiscard]] std::string publicationStamp(const char* instance);

// Whether a process serves `instance` in the socket directory right now, found without a lookup
// (so without becoming, for a moment, a client of a lazy service).
[[nodiscard]] bool isServedElsewhere(const char* instance);

// The proxy of the service another process publishes under `instance`, or empty when there is
// none right now (no socket, nobody listening or answering, unsafe directory); then `*whyNot`
// (when given) says which, naming the directory. Does not wait for the service to appear; a
// listener is given kHandshakeTimeoutMs to answer.
binder_host::StrongBinder findRemoteService(const char* instance, std::string* whyNot = nullptr);

// What the socket directory holds: each published socket's instance, its publisher's pid (-1
// when unknown) and whether it accepts connections. Sorted by name. nullopt with `*whyNot` set
// when the directory is unusable.
struct PublishedService {
  std::string instance;
  pid_t pid;
  bool serving;
};
[[nodiscard]] std::optional<std::vector<PublishedService>> publishedServices(std::string* whyNot);

// Bounded wait of AServiceManager_getService, as on a device.
constexpr int64_t kGetServiceTimeoutMs = 5000;

// Thread pool (see thread_pool.h).
[[nodiscard]] bool setThreadPoolMaxThreadCount(uint32_t count);
void startThreadPool();
[[nodiscard]] bool isThreadPoolStarted();
[[noreturn]] void joinThreadPool();
// Serving on the process's own event loop (ThreadPool::setupPolling, handlePolled).
[[nodiscard]] binder_status_t setupPolling(int* fd);
[[nodiscard]] binder_status_t handlePolledCommands();

}  // namespace binder_transport
