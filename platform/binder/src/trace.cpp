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

namespace binder_host {
namespace {

int openTraceFile() {
  const char* path = ::getenv("BINDER_HOST_TRACE");
  if (path == nullptr || path[0] != '/') return -1;
  // O_NOFOLLOW: a symlink planted at the path must not redirect the appends.
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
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

// Why `path` was refused, for the one line that says so.
[[nodiscard]] std::string refusalOf(const char* path) {
  if (path[0] != '/') return "not an absolute path";
  struct stat st {};
  if (::lstat(path, &st) != 0) return std::string("cannot be created: ") + std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "a symlink";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  return "cannot be opened for appending";
}

}  // namespace

int traceFd() {
  static const int fd = [] {
    const int opened = openTraceFile();
    // Asked for and refused: said once, whatever BINDER_HOST_LOG says, since a trace that stays
    // empty without a word sends its reader looking elsewhere.
    const char* path = ::getenv("BINDER_HOST_TRACE");
    if (opened < 0 && path != nullptr && path[0] != '\0') {
      const std::string line = "binder-host[" + std::to_string(::getpid()) +
                               "]: BINDER_HOST_TRACE=" + path + " refused (" + refusalOf(path) +
                               "); nothing is traced\n";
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
  // One write per record keeps lines whole between processes appending to the same file.
  (void)!::write(fd, line.data(), line.size());
}

}  // namespace binder_host
