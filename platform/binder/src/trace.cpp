#include "trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

namespace binder_host {
namespace {

// The trace records every call's bytes, locations included: only a file of this user that no
// one else can read or write is used. An existing file must be a regular file (never a symlink,
// FIFO or device: O_NONBLOCK keeps a FIFO from holding the open) owned by this user with no group
// or other permission; a missing one is created with mode 0600 (O_EXCL: never one planted
// meanwhile). Anything else is refused (-1, and `*why` says why): nothing is traced.
int openTraceFile(const char* path, std::string* why) {
  if (path[0] != '/') {
    *why = "not an absolute path";
    return -1;
  }
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(path, kFlags);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(path, kFlags | O_CREAT | O_EXCL, 0600);
      if (fd < 0 && errno == EEXIST) continue;  // made by someone else meanwhile: check it
    }
    if (fd < 0) {
      // ENXIO: a FIFO nobody reads, which would have blocked the open.
      *why = errno == ELOOP   ? "a symlink"
             : errno == ENXIO ? "not a regular file"
             : errno == EISDIR
                 ? "not a regular file"
                 : std::string("cannot be opened for appending: ") + std::strerror(errno);
      return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      *why = "cannot be examined";
    } else if (!S_ISREG(st.st_mode)) {
      *why = "not a regular file";
    } else if (st.st_uid != ::geteuid()) {
      *why = "another user's file";
    } else if ((st.st_mode & 077) != 0) {
      *why = "open to group or others: chmod 600 it";
    } else {
      return fd;
    }
    ::close(fd);
    return -1;
  }
  *why = "replaced while it was opened";
  return -1;
}

void appendNumber(std::string* out, int64_t value) {
  *out += std::to_string(value);
  *out += ' ';
}

void appendDescriptor(std::string* out, const std::string& descriptor) {
  static const char kHex[] = "0123456789abcdef";
  if (descriptor.empty()) *out += '-';
  for (unsigned char c : descriptor) {
    if (c > ' ' && c < 0x7f && c != '%') {
      *out += static_cast<char>(c);
    } else {
      *out += '%';
      *out += kHex[c >> 4];
      *out += kHex[c & 15];
    }
  }
  *out += ' ';
}

}  // namespace

int traceFd() {
  static const int fd = [] {
    const char* path = ::getenv("BINDER_HOST_TRACE");
    if (path == nullptr || path[0] == '\0') return -1;
    std::string why;
    const int opened = openTraceFile(path, &why);
    // Asked for and refused: said once, whatever BINDER_HOST_LOG says, since a trace that stays
    // empty without a word sends its reader looking elsewhere.
    if (opened < 0) {
      const std::string line = "binder-host[" + std::to_string(::getpid()) +
                               "]: BINDER_HOST_TRACE=" + path + " refused (" + why +
                               "); nothing is traced\n";
      // Ignored when it fails: a warning that cannot be written has nowhere else to go.
      [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    }
    return opened;
  }();
  return fd;
}

uint64_t traceCallNumber() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void trace(const TraceRecord& record) {
  const int fd = traceFd();
  if (fd < 0) return;
  static const char kHex[] = "0123456789abcdef";
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::string line = "T1 ";
  line.reserve(96 + 2 * record.size);
  appendNumber(&line, int64_t{now.tv_sec} * 1000000000 + now.tv_nsec);
  appendNumber(&line, ::getpid());
  appendNumber(&line, static_cast<int64_t>(::syscall(SYS_gettid)));
  appendNumber(&line, record.peer);
  line += record.direction == TraceDirection::kOut ? "out " : "in ";
  line += record.what == TraceWhat::kCall ? "call " : "reply ";
  appendNumber(&line, static_cast<int64_t>(record.call));
  appendDescriptor(&line, record.descriptor);
  appendNumber(&line, record.code);
  appendNumber(&line, record.flags);
  appendNumber(&line, record.status);
  if (record.size == 0) line += '-';
  for (size_t i = 0; i < record.size; ++i) {
    line += kHex[record.data[i] >> 4];
    line += kHex[record.data[i] & 15];
  }
  line += '\n';
  // One write per record keeps lines whole between processes appending to the same file. A
  // failed write loses that record only: tracing never fails the call it records.
  [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
}

TracedCall::TracedCall(TraceDirection callDirection, pid_t peer, std::string descriptor,
                       uint32_t code, uint32_t flags, const uint8_t* data, size_t size)
    : callDirection_(callDirection),
      call_(traceCallNumber()),
      peer_(peer),
      descriptor_(std::move(descriptor)),
      code_(code),
      flags_(flags) {
  trace(
      {callDirection_, TraceWhat::kCall, call_, peer_, descriptor_, code_, flags_, 0, data, size});
}

void TracedCall::reply(int32_t status, const uint8_t* data, size_t size) const {
  const TraceDirection direction =
      callDirection_ == TraceDirection::kOut ? TraceDirection::kIn : TraceDirection::kOut;
  const bool withData = status == 0;  // STATUS_OK
  trace({direction, TraceWhat::kReply, call_, peer_, descriptor_, code_, flags_, status,
         withData ? data : nullptr, withData ? size : 0});
}

}  // namespace binder_host
