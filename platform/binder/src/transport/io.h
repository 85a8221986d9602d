// The socket loops of the transport, written once: sending a frame's pieces, one receive, and
// waiting for a socket. Connection, the handshake and FrameReader::readFrame all go through
// these. Every call is made with MSG_DONTWAIT or after poll, so they work on blocking and
// non-blocking sockets alike; EINTR is retried everywhere.
#pragma once

#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>

namespace binder_transport {

enum class IoStatus {
  kDone,
  kWouldBlock,  // nothing could be done without waiting, and waiting was not asked for
  kClosed,      // end of stream, or the socket failed
  kTimedOut,    // waited as long as allowed
};

struct ReceiveResult {
  IoStatus status = IoStatus::kClosed;
  size_t bytes = 0;  // with kDone: how many landed (at least 1)
};

// One receive into `space`. `wait`: block until bytes come (else kWouldBlock at once when none
// are ready); `whole`: with `wait`, wait until `space` is full (MSG_WAITALL) unless the stream
// ends or fails first.
ReceiveResult receiveSome(int fd, iovec space, bool wait, bool whole);

// Sends every byte of `pieces` (at most 4), in order, as one sendmsg when the socket has room.
// When it has none, waits up to `stall_ms` for room each time (0: does not wait and fails).
// kDone, or kClosed / kTimedOut (the frame may be cut short: the stream is then unusable).
IoStatus sendAll(int fd, const iovec* pieces, size_t count, int stall_ms);

// Waits until `fd` is ready for `events` (poll flags) or `timeout_ms` passed (-1: no limit).
// kDone with the returned events in `*revents` (if given), kTimedOut, or kClosed when poll failed.
IoStatus waitFor(int fd, short events, int timeout_ms, short* revents = nullptr);

}  // namespace binder_transport
