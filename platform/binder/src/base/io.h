// The socket loops of both transports, written once: sending a frame's pieces, one receive, and
// waiting for a socket. The host transport's Connection, handshake and FrameReader::readFrame, and
// the RPC binder's connections and server, all go through these. Every call is made with
// MSG_DONTWAIT or after poll, so they work on blocking and non-blocking sockets alike; EINTR is
// retried everywhere.
//
// File descriptors travel as SCM_RIGHTS ancillary data: a send passes them with its first bytes
// (once, however many sendmsg calls the bytes take), and a receive takes in, close-on-exec, the
// descriptors that came with the bytes it read. On a stream socket the kernel ends a receive
// right after the bytes that carried descriptors, so one receive never holds the descriptors of
// two sends, and they come with the receive that holds the first byte of their send.
#pragma once

#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <vector>

#include "base/unique_fd.h"

namespace binder_base {

enum class IoStatus {
  kDone,
  kWouldBlock,  // nothing could be done without waiting, and waiting was not asked for
  kClosed,      // end of stream, or the socket failed
  kTimedOut,    // waited as long as allowed
};

// The most descriptors one sendmsg may pass on Linux (SCM_MAX_FD).
constexpr size_t kMaxDescriptorsPerSend = 253;

struct ReceiveResult {
  IoStatus status = IoStatus::kClosed;
  size_t bytes = 0;  // with kDone: how many landed (at least 1)
  // With kDone: the peer passed more descriptors than a send may carry, or sent other
  // ancillary data. Those that arrived are in the receive's list (the kernel closed the rest);
  // the stream is not to be trusted.
  bool ancillaryRefused = false;
};

// One receive into `space`. `wait`: block until bytes come (else kWouldBlock at once when none
// are ready); `whole`: with `wait`, wait until `space` is full (MSG_WAITALL) unless the stream
// ends or fails first. `descriptors` (when given) gets the descriptors that came with the
// bytes, close-on-exec; without it any that came are closed.
ReceiveResult receiveSome(int fd, iovec space, bool wait, bool whole,
                          std::vector<UniqueFd>* descriptors = nullptr);

// The most pieces one sendAll takes: a frame's few, or the frames of several oneway calls sent
// together (connection.h, "Sending"); well under the kernel's IOV_MAX.
constexpr size_t kMaxSendPieces = 256;

// Sends every byte of `pieces` (at most kMaxSendPieces), in order, as one sendmsg when the socket
// has room. When it has none, waits up to `stallMs` for room each time (0: does not wait and
// fails).
// `descriptors` (`descriptorCount` of them, at most kMaxDescriptorsPerSend) go with the first
// bytes; the caller keeps its own. kDone, or kClosed / kTimedOut (the frame may be cut short:
// the stream is then unusable).
IoStatus sendAll(int fd, const iovec* pieces, size_t count, int stallMs,
                 const int* descriptors = nullptr, size_t descriptorCount = 0);

// Waits until `fd` is ready for `events` (poll flags) or `timeoutMs` passed (-1: no limit).
// kDone with the returned events in `*revents` (if given), kTimedOut, or kClosed when poll failed.
IoStatus waitFor(int fd, short events, int timeoutMs, short* revents = nullptr);

}  // namespace binder_base
