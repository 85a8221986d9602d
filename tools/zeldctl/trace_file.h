// Reading the wire trace that the platform stand-in appends to $BINDER_HOST_TRACE (its format is
// described in platform/binder/src/trace.h), and decoding its records through the catalog.
#pragma once

#include "wire.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zeldctl {

struct TraceLine {
  int64_t timeNs = 0;
  int64_t pid = 0, tid = 0, peer = 0;
  bool out = false;   // sent by `pid` (else received)
  bool call = false;  // a transaction (else a reply)
  uint64_t number = 0;
  std::string descriptor;
  uint32_t code = 0;
  uint32_t flags = 0;
  int32_t status = 0;
  Bytes data;
};

std::optional<TraceLine> parseTraceLine(const std::string& line, std::string* error);

// The record decoded: interface, method, and the arguments (a call) or status and result (a
// reply), or where the bytes stop decoding.
Json decodeTraceLine(const TraceLine& line);

// A call and its reply side by side, for people: "12:00:01.000123 4242→4250 out
// IZeldLbs.getSupportAblity() → ok 7 (0.21 ms)". `reply` is null for a oneway call or a call
// whose reply is not in the trace (yet).
std::string formatPair(const TraceLine& call, const TraceLine* reply);

}  // namespace zeldctl
