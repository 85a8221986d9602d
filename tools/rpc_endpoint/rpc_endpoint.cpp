// RPC binder endpoints of the tools: parsing, the client's connections, the server's socket.
#include "rpc_endpoint.h"

#include <android/binder_auto_utils.h>
#include <android/binder_host.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace rpc_endpoint {

namespace {

constexpr char kUnixPrefix[] = "unix:";
constexpr char kInetPrefix[] = "inet:";
constexpr char kForms[] = "expected unix:PATH or inet:HOST:PORT";

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string errnoText(int error) { return std::strerror(error); }

// Fails on a path that does not fit with its terminating NUL. On Linux sun_path holds 108 bytes,
// so a path of 107 bytes passes and one of 108 is refused, which is why parseEndpoint reports the
// size less one.
bool fillUnixAddress(const std::string& path, sockaddr_un* address) {
  *address = {};
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof(address->sun_path)) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::string Endpoint::text() const {
  if (kind == Kind::kUnix) return kUnixPrefix + path;
  // Only an IPv6 address has a colon in it; without brackets the port could not be told from its
  // last group. ::1 with port 5000 becomes inet:[::1]:5000.
  const bool v6 = host.find(':') != std::string::npos;
  return kInetPrefix + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<Endpoint> parseEndpoint(const std::string& text, std::string* error) {
  Endpoint endpoint;
  if (startsWith(text, kUnixPrefix)) {
    endpoint.kind = Endpoint::Kind::kUnix;
    endpoint.path = text.substr(std::strlen(kUnixPrefix));
    sockaddr_un address;
    if (endpoint.path.empty()) {
      *error = "\"" + text + "\": no path after unix:";
    } else if (!fillUnixAddress(endpoint.path, &address)) {
      *error = "\"" + text + "\": the path is longer than a Unix socket address holds (" +
               std::to_string(sizeof(address.sun_path) - 1) + " bytes)";
    } else {
      return endpoint;
    }
    return std::nullopt;
  }
  if (!startsWith(text, kInetPrefix)) {
    *error = kForms + std::string(", got \"") + text + "\"";
    return std::nullopt;
  }
  endpoint.kind = Endpoint::Kind::kInet;
  const std::string rest = text.substr(std::strlen(kInetPrefix));
  size_t colon;
  if (startsWith(rest, "[")) {  // [IPv6]:PORT
    const size_t close = rest.find(']');
    // The size test comes before the index: for "[::1]" close is 4 and the size 5, so there is no
    // character after the bracket to look at.
    if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':') {
      *error = "\"" + text + "\": expected inet:[ADDRESS]:PORT for an IPv6 address";
      return std::nullopt;
    }
    endpoint.host = rest.substr(1, close - 1);
    colon = close + 1;
  } else {
    colon = rest.rfind(':');
    if (colon == std::string::npos || rest.find(':') != colon) {
      *error = "\"" + text + "\": " + kForms + " (an IPv6 address in brackets: inet:[::1]:PORT)";
      return std::nullopt;
    }
    endpoint.host = rest.substr(0, colon);
  }
  const std::string port = rest.substr(colon + 1);
  char* end = nullptr;
  const unsigned long number = std::strtoul(port.c_str(), &end, 10);
  // strtoul stops at the first character that is no digit, so *end catches "80x"; a number too
  // large for unsigned long comes back as its maximum and fails the range test. An empty host, as
  // in inet:[]:80, is caught here too.
  if (endpoint.host.empty() || port.empty() || *end != '\0' || port[0] == '-' || number > 65535) {
    *error = "\"" + text + "\": " + kForms + " with a port of 0 to 65535";
    return std::nullopt;
  }
  endpoint.port = static_cast<uint16_t>(number);
  return endpoint;
}

bool isLoopback(const std::string& host) {
  in_addr v4{};
  if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (::inet_pton(AF_INET6, host.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

// ---------------------------------------------------------------------------------------------
// Client

int Client::connectUnix(void* target) {
  auto* unixTarget = static_cast<UnixTarget*>(target);
  sockaddr_un address;
  if (!fillUnixAddress(unixTarget->path, &address)) {
    unixTarget->lastErrno = ENAMETOOLONG;
    return -1;
  }
  ndk::ScopedFileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0 ||
      ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    // errno is saved before the return closes the socket, since closing may overwrite it.
    unixTarget->lastErrno = errno;
    return -1;
  }
  // Ownership passes to the session that asked for the connection; without the release the
  // descriptor would be closed on return.
  return socket.release();
}

Client Client::connect(const Endpoint& endpoint, const ClientSettings& settings,
                       std::string* error) {
  Client client;
  client.session_.reset(ARpcSession_new());
  if (client.session_ == nullptr) {
    *error = "cannot make an RPC session";
    return client;
  }
  ARpcSession_setMaxIncomingThreads(client.session_.get(), settings.incomingThreads);
  if (settings.fileDescriptors && endpoint.kind == Endpoint::Kind::kUnix) {
    ARpcSession_setFileDescriptorTransportMode(client.session_.get(),
                                               ARpcSession_FileDescriptorTransportMode::Unix);
  }
  AIBinder* root = nullptr;
  if (endpoint.kind == Endpoint::Kind::kUnix) {
    // On the heap, so that the pointer given to the session stays good when the Client is moved.
    // lastErrno starts at 0 and only connectUnix sets it, which tells a failed connect from a
    // session that failed after connecting.
    client.unixTarget_ = std::make_unique<UnixTarget>(UnixTarget{endpoint.path, 0});
    root = ARpcSession_setupPreconnectedClient(client.session_.get(), connectUnix,
                                               client.unixTarget_.get());
    if (root == nullptr) {
      *error = client.unixTarget_->lastErrno != 0
                   ? "cannot connect to " + endpoint.path + ": " +
                         errnoText(client.unixTarget_->lastErrno)
                   : "connected, but no RPC binder session could be set up (is it an RPC binder "
                     "server?)";
    }
  } else {
    root = ARpcSession_setupInet(client.session_.get(), endpoint.host.c_str(), endpoint.port);
    if (root == nullptr) {
      *error =
          "no RPC binder session could be set up (is a server listening there? for a "
          "device: servicedispatcher and adb forward)";
    }
  }
  client.root_.set(root);  // the setup's reference is ours
  return client;
}

// ---------------------------------------------------------------------------------------------
// Server

namespace {

// A Unix socket bound at `path` with `mode`, or -1 with *error: the platform's binding, with its
// refusals (a path that is not a socket, one that someone serves on, ...).
int bindUnix(const std::string& path, mode_t mode, std::string* error) {
  char why[512];
  const int socket = ARpcServerHost_bindUnixDomain(path.c_str(), mode, why, sizeof(why));
  if (socket < 0) *error = why;
  return socket;
}

// A TCP socket bound at `host`:`port` (numeric), or -1 with *error; *boundPort gets the port.
int bindInet(const std::string& host, uint16_t port, uint16_t* boundPort, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // Numeric only: no name lookup can delay the bind or turn a host name into an address that
  // isLoopback did not judge.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int failed = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
      failed != 0) {
    *error = "\"" + host + "\" is no numeric address: " + ::gai_strerror(failed);
    return -1;
  }
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(found, ::freeaddrinfo);
  ndk::ScopedFileDescriptor socket(
      ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol));
  if (socket.get() < 0) {
    *error = "socket: " + errnoText(errno);
    return -1;
  }
  // Lets a restarted server bind while connections of the former one linger in TIME_WAIT. A
  // failure here is not fatal; the bind below decides.
  const int on = 1;
  (void)::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  if (::bind(socket.get(), found->ai_addr, found->ai_addrlen) != 0) {
    *error = "cannot bind " + host + " port " + service + ": " + errnoText(errno);
    return -1;
  }
  // Asked of the socket rather than copied from `port`, because for port 0 the kernel picks the
  // number. sockaddr_storage has room for either family.
  sockaddr_storage local{};
  socklen_t length = sizeof(local);
  if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    *error = "getsockname: " + errnoText(errno);
    return -1;
  }
  *boundPort =
      ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6*>(&local)->sin6_port
                                        : reinterpret_cast<const sockaddr_in*>(&local)->sin_port);
  return socket.release();
}

}  // namespace

Server Server::listen(AIBinder* root, const Endpoint& endpoint, const ListenSettings& settings,
                      std::string* error) {
  Server server;
  server.bound_ = endpoint;
  int socket = -1;
  if (endpoint.kind == Endpoint::Kind::kUnix) {
    socket = bindUnix(endpoint.path, settings.socketMode, error);
    struct stat made;
    // Device and inode identify the file just made, for removeSocketFile. If lstat fails the inode
    // stays 0 and the file is left in place at the end.
    if (socket >= 0 && ::lstat(endpoint.path.c_str(), &made) == 0) {
      server.socketDevice_ = made.st_dev;
      server.socketInode_ = made.st_ino;
    }
  } else if (!settings.allowRemote && !isLoopback(endpoint.host)) {
    *error = endpoint.text() +
             " is not a numeric loopback address: RPC binder has no authentication, so anyone who "
             "reaches the port could call every method (--rpc-allow-remote serves there anyway)";
  } else {
    socket = bindInet(endpoint.host, endpoint.port, &server.bound_.port, error);
  }
  if (socket < 0) return server;
  // The server owns the socket from here, also when it refuses it.
  server.server_.reset(ARpcServer_newBoundSocket(root, socket));
  if (server.server_ == nullptr) {
    *error = "the RPC binder server refused the socket bound at " + server.bound_.text();
    server.removeSocketFile();
    return server;
  }
  if (endpoint.kind == Endpoint::Kind::kUnix) {
    // None stays in the list so that sessions without descriptors are still accepted. The modes
    // are set before the start, ahead of the first session.
    constexpr ARpcSession_FileDescriptorTransportMode kModes[] = {
        ARpcSession_FileDescriptorTransportMode::None,
        ARpcSession_FileDescriptorTransportMode::Unix};
    ARpcServer_setSupportedFileDescriptorTransportModes(server.server_.get(), kModes,
                                                        std::size(kModes));
  }
  ARpcServer_start(server.server_.get());
  return server;
}

Server::~Server() {
  // The server is released before its path is removed, while the recorded inode still tells whose
  // file it is.
  server_.reset();
  removeSocketFile();
}

void Server::removeSocketFile() {
  // An inode of 0 means no file is recorded: a default Server, whose kind is kUnix, a failed bind,
  // or a file already dealt with.
  if (bound_.kind != Endpoint::Kind::kUnix || socketInode_ == 0) return;
  struct stat current;
  // Another server may have replaced it since: only our own file goes.
  if (::lstat(bound_.path.c_str(), &current) == 0 && current.st_dev == socketDevice_ &&
      current.st_ino == socketInode_) {
    (void)::unlink(bound_.path.c_str());
  }
  // Makes a second call do nothing, as when listen has cleaned up and the destructor runs later;
  // the inode number may by then belong to another file.
  socketInode_ = 0;
}

}  // namespace rpc_endpoint
