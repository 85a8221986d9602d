// Wire trace: with BINDER_HOST_TRACE=/abs/file set, every transaction and reply that this process
// sends to or receives from another process is appended to that file, one line per record.
//
//   T1 <time> <pid> <tid> <peer> <dir> <what> <call> <descriptor> <code> <flags> <status> <bytes>
//
//   time        CLOCK_REALTIME in nanoseconds
//   pid, tid    this process and thread; peer: the other process (from the socket)
//   dir         "out" sent by this process, "in" received
//   what        "call" (a transaction) or "reply"
//   call        per-process number of the call; a reply carries its call's number
//   descriptor  the target's interface descriptor, percent-encoded ('-' when unknown)
//   code flags  decimal; status: decimal binder_status_t of the reply (0 on a call)
//   bytes       the parcel data in lower-case hex ('-' when empty); binder objects appear as
//               their slots, as in the parcel
//
// Each record is one write(2) on a descriptor opened with O_APPEND, so processes sharing the file
// interleave whole lines. The platform records raw bytes only; decoding is a tool's business.
// Tracing off costs one branch on a value read once. Since the records hold every call's data,
// only a file of this user's alone is used: an existing regular file owned by this user with no
// group or other permission, or a new one created with mode 0600. A relative path, a symlink, a
// FIFO or device (opened without blocking, then refused), another user's file or one open to
// others is refused: nothing is traced, and one line on stderr says why.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <string>

namespace binder_host {

enum class TraceDirection { kOut, kIn };
enum class TraceWhat { kCall, kReply };

struct TraceRecord {
  TraceDirection direction;
  TraceWhat what;
  uint64_t call;  // from traceCallNumber()
  pid_t peer;
  const std::string& descriptor;
  uint32_t code;
  uint32_t flags;
  int32_t status;
  const uint8_t* data;
  size_t size;
};

// The trace file's descriptor, or -1 when tracing is off; settled on first use.
int traceFd();

[[nodiscard]] inline bool tracing() { return traceFd() >= 0; }

// A fresh call number for this process.
uint64_t traceCallNumber();

// Appends one record; errors are ignored (a trace never changes what a call does).
void trace(const TraceRecord& record);

// The records of one call, made only while tracing: the call's as it is made, its reply's by
// reply(). `callDirection`: kOut on the caller's side, kIn on the receiver's (the reply goes the
// other way).
class TracedCall {
 public:
  TracedCall(TraceDirection callDirection, pid_t peer, std::string descriptor, uint32_t code,
             uint32_t flags, const uint8_t* data, size_t size);
  // The reply of a two-way call; its data is recorded only with STATUS_OK.
  void reply(int32_t status, const uint8_t* data, size_t size) const;

 private:
  const TraceDirection callDirection_;
  const uint64_t call_;
  const pid_t peer_;
  const std::string descriptor_;
  const uint32_t code_;
  const uint32_t flags_;
};

}  // namespace binder_host
