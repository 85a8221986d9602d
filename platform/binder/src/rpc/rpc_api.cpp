// The RPC binder C API (binder_rpc_unstable.hpp) over RpcServer and the client setup.
#include <binder_rpc_unstable.hpp>

#include <android/binder_host.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/vm_sockets.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "base/io.h"
#include "rpc/rpc_functions.h"
#include "rpc/rpc_server.h"
#include "rpc/rpc_session.h"
#include "rpc/unix_socket.h"

using binder_base::UniqueFd;
using binder_host::StrongBinder;
using binder_rpc::FdMode;

// The handle the C API gives out. The background thread is joinable only between ARpcServer_start
// and ARpcServer_shutdown, which is how both tell whether it runs.
struct ARpcServer {
  std::shared_ptr<binder_rpc::RpcServer> server;
  std::thread background;
};

// Collects settings until one of the setup functions uses them; setUp then bars a second setup.
struct ARpcSession {
  binder_rpc::ClientSettings settings;
  bool setUp = false;
};

namespace {

constexpr int kListenBacklog = 50;
// Where a device's init puts the sockets it creates for services.
constexpr const char* kDeviceSocketDir = "/dev/socket/";

// Takes its own reference to the service, so the caller keeps the one it has. The listener is
// owned from the moment of the call: every early return closes it.
ARpcServer* newServer(AIBinder* service, UniqueFd listener, bool bootstrap) {
  if (service == nullptr || !listener) return nullptr;
  auto server =
      binder_rpc::RpcServer::create(StrongBinder::retain(service), std::move(listener), bootstrap);
  if (server == nullptr) return nullptr;
  auto* handle = new (std::nothrow) ARpcServer{std::move(server), std::thread()};
  return handle;
}

// An invalid socket gives null, so callers may pass on the result of a failed bind without testing
// it.
ARpcServer* listenOn(AIBinder* service, UniqueFd socket) {
  if (!socket || ::listen(socket.get(), kListenBacklog) != 0) return nullptr;
  // Best effort on a caller's socket: one a child inherits still serves here.
  ::fcntl(socket.get(), F_SETFD, FD_CLOEXEC);
  return newServer(service, std::move(socket), false);
}

// A numeric address and port, IPv4 or IPv6.
[[nodiscard]] bool inetAddress(const char* address, unsigned int port, sockaddr_storage* out,
                               socklen_t* size) {
  // The range is tested here, before the port becomes text: 65535 passes, 65536 does not.
  if (address == nullptr || port > 65535) return false;
  addrinfo hints{};
  // Numeric only, so no name lookup can block the caller; a host name such as "localhost" fails.
  // The socket type keeps the list from repeating the address for each type, and its first entry
  // is used.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(address, service.c_str(), &hints, &found) != 0 || found == nullptr) {
    return false;
  }
  // sockaddr_storage has room for either family; the size tells bind and connect how much of it is
  // used.
  std::memcpy(out, found->ai_addr, found->ai_addrlen);
  *size = found->ai_addrlen;
  ::freeaddrinfo(found);
  return true;
}

UniqueFd connectTo(const sockaddr* address, socklen_t size) {
  UniqueFd fd(::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return UniqueFd();
  int result;
  do {
    result = ::connect(fd.get(), address, size);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return UniqueFd();
  // TCP_NODELAY is a TCP option, so vsock and Unix sockets pass this by.
  if (address->sa_family == AF_INET || address->sa_family == AF_INET6) {
    // Best effort (ignored when it fails): without it calls are slower, not wrong.
    const int on = 1;
    ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  }
  return fd;
}

[[nodiscard]] bool unixAddress(const std::string& path, sockaddr_un* out) {
  std::memset(out, 0, sizeof(*out));
  out->sun_family = AF_UNIX;
  // The terminating zero must fit too: with Linux's 108-byte sun_path, 107 characters pass and 108
  // are refused rather than cut short.
  if (path.empty() || path.size() >= sizeof(out->sun_path)) return false;
  std::memcpy(out->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The common end of every client setup: `connect` makes one connected socket per run, or an
// invalid one on failure. The caller receives the reference that release() gives up.
template <typename Connect>
AIBinder* setup(ARpcSession* session, Connect connect) {
  if (session == nullptr || session->setUp) return nullptr;
  // Set before the attempt, so a failed setup uses the session up as well; a retry needs a new
  // ARpcSession.
  session->setUp = true;
  return binder_rpc::setupClient(session->settings, connect).release();
}

}  // namespace

extern "C" {

ARpcServer* ARpcServer_newVsock(AIBinder* service, unsigned int cid, unsigned int port) {
  UniqueFd socket(::socket(AF_VSOCK, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket) return nullptr;  // no vsock on this host
  sockaddr_vm address{};
  address.svm_family = AF_VSOCK;
  address.svm_cid = cid;
  address.svm_port = port;
  if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    return nullptr;
  }
  return listenOn(service, std::move(socket));
}

// Takes ownership of socketFd, which is closed even when null is returned.
ARpcServer* ARpcServer_newBoundSocket(AIBinder* service, int socketFd) {
  UniqueFd socket(socketFd);
  return listenOn(service, std::move(socket));
}

// Also takes ownership of its descriptor. There is no listen() here: clients do not connect to
// this socket but send over it one end of a socket pair for each connection
// (ARpcSession_setupUnixDomainBootstrapClient).
ARpcServer* ARpcServer_newUnixDomainBootstrap(AIBinder* service, int bootstrapFd) {
  UniqueFd socket(bootstrapFd);
  if (!socket) return nullptr;
  // Best effort on a caller's socket: one a child inherits still serves here.
  ::fcntl(socket.get(), F_SETFD, FD_CLOEXEC);
  return newServer(service, std::move(socket), true);
}

ARpcServer* ARpcServer_newInet(AIBinder* service, const char* address, unsigned int port) {
  sockaddr_storage storage{};
  socklen_t size = 0;
  if (!inetAddress(address, port, &storage, &size)) return nullptr;
  UniqueFd socket(::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket) return nullptr;
  // Ignored when it fails: a port still in TIME_WAIT then fails the bind, which is reported.
  const int on = 1;
  ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&storage), size) != 0) return nullptr;
  return listenOn(service, std::move(socket));
}

ARpcServer* ARpcServerHost_newUnixDomain(AIBinder* service, const char* path) {
  if (path == nullptr) return nullptr;
  std::string why;
  // A bind failure arrives in listenOn as an invalid socket and becomes null; the reason is
  // dropped. ARpcServerHost_bindUnixDomain is the call that reports it.
  return listenOn(service, binder_rpc::bindUnixSocket(path, std::nullopt, &why));
}

// Only binds: the caller owns the returned descriptor and can give it to
// ARpcServer_newBoundSocket, which listens on it.
int ARpcServerHost_bindUnixDomain(const char* path, mode_t mode, char* why, size_t whySize) {
  std::string reason = "no path for the Unix socket";
  binder_base::UniqueFd socket;
  if (path != nullptr) socket = binder_rpc::bindUnixSocket(path, mode, &reason);
  if (socket) return socket.release();
  if (why != nullptr && whySize > 0) {
    // Cut to fit with its terminating zero: for whySize 8, "no path for the Unix socket" becomes
    // "no path" and why[7] is the zero. A whySize of 0 is excluded above, as whySize - 1 would
    // wrap around.
    const size_t length = std::min(reason.size(), whySize - 1);
    std::memcpy(why, reason.data(), length);
    why[length] = '\0';
  }
  return -1;
}

void ARpcServerHost_setMaxThreads(ARpcServer* server, size_t threads) {
  if (server != nullptr) server->server->setMaxThreads(threads);
}

void ARpcServer_setSupportedFileDescriptorTransportModes(
    ARpcServer* server, const ARpcSession_FileDescriptorTransportMode modes[], size_t modes_len) {
  // A null array is accepted with length 0 and sets an empty list. The cast below relies on FdMode
  // having the same numbers as the public enum.
  if (server == nullptr || (modes == nullptr && modes_len != 0)) return;
  std::vector<FdMode> accepted;
  for (size_t i = 0; i < modes_len; ++i) accepted.push_back(static_cast<FdMode>(modes[i]));
  server->server->setSupportedFdModes(std::move(accepted));
}

void ARpcServer_start(ARpcServer* server) {
  // A second start while the thread has not been joined does nothing; assigning over a joinable
  // std::thread would end the process.
  if (server == nullptr || server->background.joinable()) return;
  // The thread holds its own reference to the RpcServer and does not touch the handle.
  server->background = std::thread([state = server->server]() { state->join(); });
}

void ARpcServer_join(ARpcServer* server) {
  if (server != nullptr) server->server->join();
}

bool ARpcServer_shutdown(ARpcServer* server) {
  if (server == nullptr) return false;
  // The order matters: shutdown comes first so that join() in the background thread can return,
  // and only then is that thread waited for. The other way round, the wait could last for ever.
  const bool stopped = server->server->shutdown();
  if (server->background.joinable()) server->background.join();
  return stopped;
}

// Shutting down first also joins the background thread, which must happen before the delete:
// destroying a joinable std::thread ends the process.
void ARpcServer_free(ARpcServer* server) {
  if (server == nullptr) return;
  // Whether it had been shut down before makes no difference to freeing it.
  ARpcServer_shutdown(server);
  delete server;
}

ARpcSession* ARpcSession_new() { return new (std::nothrow) ARpcSession(); }

AIBinder* ARpcSession_setupVsockClient(ARpcSession* session, unsigned int cid, unsigned int port) {
  return setup(session, [cid, port]() {
    sockaddr_vm address{};
    address.svm_family = AF_VSOCK;
    address.svm_cid = cid;
    address.svm_port = port;
    return connectTo(reinterpret_cast<sockaddr*>(&address), sizeof(address));
  });
}

// `name` is relative to the device's socket directory. Its prefix takes 12 characters, so on Linux
// at most 95 remain for the name. A name that is too long fails before the session is marked as
// set up.
AIBinder* ARpcSession_setupUnixDomainClient(ARpcSession* session, const char* name) {
  if (name == nullptr) return nullptr;
  sockaddr_un address;
  if (!unixAddress(std::string(kDeviceSocketDir) + name, &address)) return nullptr;
  return setup(session, [address]() {
    return connectTo(reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  });
}

AIBinder* ARpcSession_setupUnixDomainBootstrapClient(ARpcSession* session, int bootstrapFd) {
  // Works on a duplicate, so the caller keeps bootstrapFd and may close it afterwards. The lambda
  // refers to this local, so it may run only until setup returns.
  UniqueFd bootstrap(::fcntl(bootstrapFd, F_DUPFD_CLOEXEC, 0));
  if (!bootstrap) return nullptr;
  return setup(session, [&bootstrap]() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return UniqueFd();
    UniqueFd ours(pair[0]);
    UniqueFd theirs(pair[1]);
    // 4 zero bytes carry the server's end.
    uint8_t marker[4] = {0, 0, 0, 0};
    iovec piece{marker, sizeof(marker)};
    // The message in flight holds its own reference to the passed end, so `theirs` can close when
    // the lambda returns. Closing it here also lets our end see the stream finish once the server
    // closes its copy.
    const int passed = theirs.get();
    if (binder_base::sendAll(bootstrap.get(), &piece, 1, 5000, &passed, 1) !=
        binder_base::IoStatus::kDone) {
      return UniqueFd();
    }
    return ours;
  });
}

AIBinder* ARpcSession_setupInet(ARpcSession* session, const char* address, unsigned int port) {
  sockaddr_storage storage{};
  socklen_t size = 0;
  if (!inetAddress(address, port, &storage, &size)) return nullptr;
  return setup(session, [storage, size]() {
    return connectTo(reinterpret_cast<const sockaddr*>(&storage), size);
  });
}

// The caller's function supplies sockets that are already connected. Each descriptor it returns
// belongs to the session from then on, and a negative one counts as a failed connection.
AIBinder* ARpcSession_setupPreconnectedClient(ARpcSession* session, int (*requestFd)(void* param),
                                              void* param) {
  if (requestFd == nullptr) return nullptr;
  return setup(session, [requestFd, param]() { return UniqueFd(requestFd(param)); });
}

void ARpcSession_setFileDescriptorTransportMode(ARpcSession* session,
                                                ARpcSession_FileDescriptorTransportMode mode) {
  if (session != nullptr) session->settings.fdMode = static_cast<FdMode>(mode);
}

void ARpcSession_setMaxIncomingThreads(ARpcSession* session, size_t threads) {
  if (session != nullptr) session->settings.maxIncomingThreads = threads;
}

void ARpcSession_setMaxOutgoingConnections(ARpcSession* session, size_t connections) {
  if (session != nullptr) session->settings.maxOutgoingConnections = connections;
}

void ARpcSession_free(ARpcSession* session) { delete session; }

const ABinderHostRpcFunctions* ABinderHost_rpcFunctions(void) {
#define BINDER_RPC_FUNCTION_ADDRESS(name) &::name,
  // The list macro applies the address macro to each name, so the table's entries follow the order
  // of that list. Being static, the table stays valid for callers that keep the pointer.
  static const ABinderHostRpcFunctions functions{BINDER_RPC_FUNCTIONS(BINDER_RPC_FUNCTION_ADDRESS)};
#undef BINDER_RPC_FUNCTION_ADDRESS
  return &functions;
}

}  // extern "C"
