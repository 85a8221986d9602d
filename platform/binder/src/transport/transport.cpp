/*
 * Publishes binders under instance names for other processes, finds the services those processes
 * publish, and passes thread-pool and polling calls on to ThreadPool. Each name-based query asks
 * for the socket directory, encodes the instance into a socket path there, and then inspects or
 * connects to that path. Publishing, withdrawing and connecting go through the one ProcessState,
 * so a lookup can notice that a path belongs to this very process. No state is kept here; failures
 * come back as an empty or error result, in several functions with a sentence for the caller's
 * diagnostics.
 */
#include "transport.h"

#include <android/binder_host.h>

#include "holders.h"
#include "process_state.h"
#include "socket_dir.h"
#include "thread_pool.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <string>

namespace binder_transport {

using binder_host::StrongBinder;

namespace {

// A directory refused as unsafe (another user may have made it, to reach or replace the services
// published there): what to do about it.
[[nodiscard]] std::string withAdvice(const std::string& problem) {
  return problem + "; remove it, or set BINDER_HOST_DIR to a directory of your own (mode 0700)";
}

// Why `refusal` refused publishing `instance` in `dir`, for the caller's diagnostics.
[[nodiscard]] std::string refusalReason(const char* instance, const std::string& dir,
                                        binder_exception_t refusal) {
  // Tested before the code, because publishService reports an empty directory as EX_SECURITY too
  // and the advice to remove a directory would make no sense for it.
  if (dir.empty()) return "BINDER_HOST_DIR is not an absolute path";
  switch (refusal) {
    case EX_SECURITY: {
      // The directory is examined a second time here, after the refusal, so the problem may be
      // gone by now; the general sentence below covers an empty answer.
      const std::string problem = socketDirectoryProblem(dir);
      if (problem.empty()) return withAdvice("socket directory " + dir + " is unsafe");
      // 15 is the length of " does not exist", so this tests for that ending; the size check keeps
      // the subtraction from wrapping. A missing directory gets no advice to remove it. Rewording
      // the ending in socketDirectoryProblem means changing this line as well.
      return problem.size() > 15 && problem.compare(problem.size() - 15, 15, " does not exist") == 0
                 ? problem + " and cannot be created"
                 : withAdvice(problem);
    }
    case EX_ILLEGAL_STATE: {
      const std::optional<std::string> encoded = encodeInstanceName(instance);
      const pid_t holder = encoded ? publisherOf(dir, *encoded) : -1;
      return "taken in " + dir + " by live process " + std::to_string(holder);
    }
    case EX_ILLEGAL_ARGUMENT:
      return "its socket path in " + dir + " is too long";
    default:
      return "cannot listen in " + dir;
  }
}

}  // namespace

// `whyNot` must not be null: it is written on each refusal except the one for null arguments,
// which returns before touching it.
binder_exception_t publishService(AIBinder* binder, const char* instance, std::string* whyNot) {
  if (binder == nullptr || instance == nullptr) return EX_ILLEGAL_ARGUMENT;
  const std::string dir = socketDirectoryFromEnvironment();
  const binder_exception_t result =
      dir.empty() ? EX_SECURITY : ProcessState::instance().publish(binder, dir, instance);
  if (result != EX_NONE) *whyNot = refusalReason(instance, dir, result);
  return result;
}

bool withdrawService(const AIBinder* binder, const char* instance) {
  if (binder == nullptr || instance == nullptr) return false;
  return ProcessState::instance().withdraw(binder, instance);
}

size_t watchServiceHolders(const AIBinder* binder, void (*observer)(const AIBinder*, bool held)) {
  // The observer is set before the watch begins, so a change right after watch() has somewhere to
  // be reported.
  RemoteHolders::instance().setObserver(observer);
  return RemoteHolders::instance().watch(binder);
}

// Compare stamps only for equality: the nanoseconds are not zero-padded, so 5 ns after second 12
// reads "12.5". The change time helps tell two sockets apart when the file system reuses an inode
// number.
std::string publicationStamp(const char* instance) {
  const std::string dir = socketDirectoryFromEnvironment();
  const std::optional<std::string> encoded =
      instance != nullptr ? encodeInstanceName(instance) : std::nullopt;
  if (dir.empty() || !encoded) return std::string();
  struct stat st {};
  if (::lstat(socketPathFor(dir, *encoded).c_str(), &st) != 0) return std::string();
  // A new publication is a new socket (renamed into place), so a new inode.
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
         std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
}

bool isServedElsewhere(const char* instance) {
  const std::string dir = socketDirectoryFromEnvironment();
  const std::optional<std::string> encoded =
      instance != nullptr ? encodeInstanceName(instance) : std::nullopt;
  if (dir.empty() || !encoded) return false;
  if (prepareSocketDirectory(dir, /*create=*/false) != DirectoryState::kUsable) return false;
  // A stale socket (its publisher killed) refuses the connection; a live one accepts it.
  return static_cast<bool>(connectToSocket(socketPathFor(dir, *encoded)));
}

StrongBinder findRemoteService(const char* instance, std::string* whyNot) {
  std::string ignored;
  // Lets the code below write a reason without testing whether the caller wanted one.
  std::string& why = whyNot != nullptr ? *whyNot : ignored;
  if (instance == nullptr) return StrongBinder();
  const std::string dir = socketDirectoryFromEnvironment();
  if (dir.empty()) {
    why = "BINDER_HOST_DIR is not an absolute path";
    return StrongBinder();
  }
  const std::optional<std::string> encoded = encodeInstanceName(instance);
  const std::string path = encoded ? socketPathFor(dir, *encoded) : std::string();
  // `path` is empty when the name could not be encoded, so `encoded` is tested first.
  if (!encoded || !fitsSocketAddress(path)) {
    why = "the name has no socket path in " + dir;
    return StrongBinder();
  }
  // A client never creates the directory, and never trusts one another user could have made.
  switch (prepareSocketDirectory(dir, /*create=*/false)) {
    case DirectoryState::kUsable:
      break;
    case DirectoryState::kMissing:
      why = "socket directory " + dir + " does not exist";
      return StrongBinder();
    case DirectoryState::kUnsafe:
      why = socketDirectoryProblem(dir);
      why = withAdvice(why.empty() ? "socket directory " + dir + " is unsafe" : why);
      return StrongBinder();
  }
  ProcessState& state = ProcessState::instance();
  // Our own socket (the registry had not recorded it yet): the binder itself, never a proxy.
  if (StrongBinder own = state.publishedAt(path)) return own;
  const std::shared_ptr<Connection> connection = state.connectionTo(path);
  StrongBinder found = connection ? connection->lookup(instance) : StrongBinder();
  if (!found) {
    // The cause is worked out after the failure, from the path as it is now: a socket removed in
    // the meantime reads as "no socket". The order matters, since a missing file also leaves no
    // connection.
    if (::access(path.c_str(), F_OK) != 0) {
      why = "no socket in " + dir;
    } else if (!connection) {
      why = "nobody answers at " + path + " (a stale socket, or a daemon not serving)";
    } else {
      why = "the process at " + path + " does not publish it";
    }
  }
  return found;
}

// A missing directory gives nullopt, as an unusable one does; an empty list means the directory
// was read and held no socket of ours.
std::optional<std::vector<PublishedService>> publishedServices(std::string* whyNot) {
  const std::string dir = socketDirectoryFromEnvironment();
  if (dir.empty()) {
    *whyNot = "BINDER_HOST_DIR is not an absolute path";
    return std::nullopt;
  }
  if (prepareSocketDirectory(dir, /*create=*/false) != DirectoryState::kUsable) {
    *whyNot = socketDirectoryProblem(dir);
    return std::nullopt;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.c_str()), &::closedir);
  if (!listing) {
    *whyNot = "socket directory " + dir + " cannot be read: " + std::strerror(errno);
    return std::nullopt;
  }
  static constexpr std::string_view kSuffix = ".sock";
  std::vector<PublishedService> services;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view file = entry->d_name;
    // The size test comes first because substr throws when its start lies past the end, as it
    // would for "."; it also skips a bare ".sock". For "foo.sock", 8 - 5 leaves "foo" as the
    // encoded name.
    if (file.size() <= kSuffix.size() || file.substr(file.size() - kSuffix.size()) != kSuffix) {
      continue;
    }
    const std::string encoded(file.substr(0, file.size() - kSuffix.size()));
    const std::optional<std::string> instance = decodeInstanceName(encoded);
    if (!instance) continue;  // not a file of ours
    // A stale socket (its publisher killed) refuses the connection; a live one accepts it.
    const bool serving = static_cast<bool>(connectToSocket(socketPathFor(dir, encoded)));
    services.push_back({*instance, publisherOf(dir, encoded), serving});
  }
  // readdir returns entries in no particular order.
  std::sort(
      services.begin(), services.end(),
      [](const PublishedService& a, const PublishedService& b) { return a.instance < b.instance; });
  return services;
}

// The limit is consulted when a thread is about to be spawned, so lowering it stops none already
// running. A count of 4 allows five spawned threads; those that join are not counted.
bool setThreadPoolMaxThreadCount(uint32_t count) {
  return ThreadPool::instance().setMaxThreads(count);
}

void startThreadPool() { ThreadPool::instance().start(); }

// True after a start or a join, which starts the pool itself; polling alone leaves it false.
bool isThreadPoolStarted() { return ThreadPool::instance().started(); }

void joinThreadPool() { ThreadPool::instance().join(); }

// `*fd` is written only on success. The descriptor is the pool's own epoll set, so the caller
// polls it but must not close it.
binder_status_t setupPolling(int* fd) {
  if (fd == nullptr) return STATUS_UNEXPECTED_NULL;
  const int polled = ThreadPool::instance().setupPolling();
  if (polled < 0) return STATUS_UNKNOWN_ERROR;
  *fd = polled;
  return STATUS_OK;
}

// STATUS_OK does not mean the work is finished: a call stops after kPolledTurns turns, and the
// descriptor stays readable for the rest.
binder_status_t handlePolledCommands() { return ThreadPool::instance().handlePolled(); }

}  // namespace binder_transport

void ABinderHost_getTransportCounts(ABinderHostTransportCounts* counts) {
  if (counts == nullptr) return;
  size_t connections = 0;
  size_t nodes = 0;
  size_t proxies = 0;
  binder_transport::ProcessState::instance().countTables(&connections, &nodes, &proxies);
  counts->connections = static_cast<int32_t>(connections);
  counts->nodes = static_cast<int32_t>(nodes);
  counts->proxies = static_cast<int32_t>(proxies);
}
