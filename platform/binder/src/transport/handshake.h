// The pieces of the connection handshake (frame.h, "Handshake") that do not depend on a
// Connection: this process's token, the key a peer process is known by, and bounded socket I/O
// for the few frames exchanged before a connection is in use.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

#include "frame.h"

namespace binder_transport {

// This process's token: 128 random bits, made on first use and made again in a forked child,
// so no two processes share one. Only for telling processes apart, never for security.
const ProcessToken& ownToken();

// The room for queued oneway calls this process announces (frame.h, "Oneway room"):
// BINDER_HOST_ONEWAY_ROOM in bytes when it is a number within [kMinOnewayRoom, kMaxOnewayRoom],
// else kDefaultOnewayRoom. Read once.
uint32_t ownOnewayRoom();

// The HELLO this process sends.
HelloFrame ownHello();

// How a peer process is known: the pid the kernel reports for the socket and the token the
// peer sent. A token copied by another process gives another key (its pid differs), so it can
// never make us reach that process through someone else's connection.
struct PeerKey {
  pid_t pid = -1;
  ProcessToken token{};

  [[nodiscard]] bool operator<(const PeerKey& other) const {
    return pid != other.pid ? pid < other.pid : token < other.token;
  }
};

// A peer that accepted our socket but does not answer the handshake in this time (it has not
// started its thread pool, or it is not a binder process) is taken for absent.
constexpr int kHandshakeTimeoutMs = 5000;
using HandshakeDeadline = std::chrono::steady_clock::time_point;
inline HandshakeDeadline handshakeDeadline() {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandshakeTimeoutMs);
}

// What a frame the peer sent during the handshake means, on either side: its HELLO (of our
// version: copied to `*hello`), its WELCOME, or a broken handshake. `expectHello`: the peer's
// HELLO is the next frame, else its WELCOME is. Byte-pure, so fuzzed with the bytes a
// FrameReader is fed (fuzz/handshake_fuzzer.cpp).
enum class HandshakeStep { kHello, kAccepted, kRefused, kBroken };
[[nodiscard]] HandshakeStep handshakeStep(const Frame& frame, bool expectHello, HelloFrame* hello);

// Sends a handshake frame on a non-blocking socket without waiting: it is among the first bytes
// on a fresh socket, so it always fits unless the socket failed. False when not all of it went.
[[nodiscard]] bool sendAtOnce(int fd, const std::vector<uint8_t>& frame);

// Reads the next frame from a socket, waiting for it until `deadline`. False on timeout, end of
// stream or a malformed frame. Bytes that came after that frame stay in `reader`, which the
// Connection made from the socket takes over.
[[nodiscard]] bool readFrameUntil(int fd, FrameReader* reader, HandshakeDeadline deadline,
                                  Frame* out);

}  // namespace binder_transport
