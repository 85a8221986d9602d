// RPC binder endpoints as zeldd and zeldctl take them on the command line: "unix:PATH" (a Unix
// socket anywhere) or "inet:HOST:PORT" (TCP; "inet:[::1]:PORT" for IPv6), and the sessions and
// servers behind them.
//
// RPC binder has no authentication: whoever can connect can call every method of the root. A
// Unix socket is guarded by its file mode (owner-only unless asked otherwise); TCP by nothing, so
// a server listens on loopback unless told to do otherwise.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <binder_rpc_unstable.hpp>

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rpc_endpoint {

struct Endpoint {
  enum class Kind { kUnix, kInet };
  Kind kind = Kind::kUnix;
  std::string path;   // unix
  std::string host;   // inet: the address without brackets
  uint16_t port = 0;  // inet; 0 only for a server, which then takes any free port

  // The form it was parsed from: "unix:/tmp/zeldd.rpc", "inet:127.0.0.1:5000", "inet:[::1]:5000".
  [[nodiscard]] std::string text() const;
};

// Parses "unix:PATH" or "inet:HOST:PORT"; nullopt with *error saying what is wrong.
[[nodiscard]] std::optional<Endpoint> parseEndpoint(const std::string& text, std::string* error);

// A numeric loopback address (127.0.0.0/8, ::1, or 127.x mapped into IPv6). A host name is not
// resolved here, so it never counts as loopback.
[[nodiscard]] bool isLoopback(const std::string& host);

struct SessionDeleter {
  void operator()(ARpcSession* session) const { ARpcSession_free(session); }
};
struct ServerDeleter {
  void operator()(ARpcServer* server) const { ARpcServer_free(server); }
};
using ScopedRpcSession = std::unique_ptr<ARpcSession, SessionDeleter>;
using ScopedRpcServer = std::unique_ptr<ARpcServer, ServerDeleter>;

// ---------------------------------------------------------------------------------------------
// Client

struct ClientSettings {
  // Threads of ours serving the server's calls outside our own (callbacks, death notices).
  size_t incomingThreads = 0;
  // File descriptors in parcels travel (SCM_RIGHTS): a unix: endpoint only, and the server must
  // accept it.
  bool fileDescriptors = false;
};

// A client session and its root. The session asks for each of its connections through a
// callback that connects to the Unix path itself, since the platform's own Unix client reaches
// only names under /dev/socket/; what the callback needs lives here as long as the session.
class Client {
 public:
  // Sets up a session with the server at `endpoint`; a Client without root with *error set when
  // none could be set up.
  static Client connect(const Endpoint& endpoint, const ClientSettings& settings,
                        std::string* error);

  [[nodiscard]] const ndk::SpAIBinder& root() const { return root_; }

 private:
  struct UnixTarget {
    std::string path;
    int lastErrno = 0;  // of the last failed connect, for the message
  };
  static int connectUnix(void* target);

  std::unique_ptr<UnixTarget> unixTarget_;
  ScopedRpcSession session_;
  ndk::SpAIBinder root_;
};

// ---------------------------------------------------------------------------------------------
// Server

struct ListenSettings {
  bool allowRemote = false;  // inet: any address, not only loopback
  mode_t socketMode = 0600;  // unix: who may connect
};

// The server of `root` at an endpoint: the socket bound first (a Unix path by the platform's
// binding, ARpcServerHost_bindUnixDomain, which checks the path and sets its mode before anyone
// can connect; a port of 0 is known once taken), then served by the platform on its own thread. On
// a Unix socket, sessions may carry file descriptors (a dump is written into one).
class Server {
 public:
  // A Server without server() and *error set when the endpoint is refused or cannot be bound.
  // Changes the process's umask for the moment of binding a Unix socket: call it before other
  // threads start.
  static Server listen(AIBinder* root, const Endpoint& endpoint, const ListenSettings& settings,
                       std::string* error);

  Server() = default;
  Server(Server&&) = default;
  Server& operator=(Server&&) = default;
  ~Server();

  [[nodiscard]] bool serving() const { return server_ != nullptr; }
  // Where it listens, the port filled in: what a client gives to reach it.
  [[nodiscard]] const Endpoint& bound() const { return bound_; }
  // Removes the Unix socket file this server made, if it is still the one it made.
  void removeSocketFile();

 private:
  Endpoint bound_;
  ScopedRpcServer server_;
  dev_t socketDevice_ = 0;
  ino_t socketInode_ = 0;
};

}  // namespace rpc_endpoint
