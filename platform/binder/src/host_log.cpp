#include "host_log.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace binder_host {

bool hostLogEnabled() {
  const char* setting = ::getenv("BINDER_HOST_LOG");
  return setting != nullptr && setting[0] != '\0' && strcmp(setting, "0") != 0;
}

void hostLog(const char* format, ...) {
  if (!hostLogEnabled()) return;
  // Formatted whole, then written at once, so that lines of several threads do not interleave.
  char line[1024];
  const int prefix = snprintf(line, sizeof line, "binder-host[%d]: ", static_cast<int>(::getpid()));
  va_list args;
  va_start(args, format);
  vsnprintf(line + prefix, sizeof line - static_cast<size_t>(prefix) - 1, format, args);
  va_end(args);
  const size_t length = strlen(line);
  line[length] = '\n';
  // Ignored when it fails: a log line that cannot be written has nowhere else to go.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, length + 1);
}

void logConnectionDropped(pid_t peerPid, uid_t peerUid, const char* reason) {
  hostLog("connection to pid %d uid %u dropped: %s", static_cast<int>(peerPid),
          static_cast<unsigned>(peerUid), reason);
}

}  // namespace binder_host
