// zeldctl --rpc: the daemon's root reached over RPC binder instead of the socket directory.
#include "commands.h"
#include "rpc_endpoint.h"

#include <chrono>
#include <optional>
#include <thread>

namespace zeldctl {

const RpcRoot& rpcRoot(const Options& options) {
  // One session per run: every object a command reaches comes from the same root.
  static std::optional<rpc_endpoint::Client> client;
  static RpcRoot root{};
  if (root.interface != nullptr) return root;

  std::string error;
  const std::optional<rpc_endpoint::Endpoint> endpoint =
      rpc_endpoint::parseEndpoint(options.rpc, &error);
  if (!endpoint) fail(kExitUsage, "--rpc: " + error);
  if (endpoint->kind == rpc_endpoint::Endpoint::Kind::kInet && endpoint->port == 0) {
    fail(kExitUsage, "--rpc: " + endpoint->text() + ": a client needs the server's port");
  }
  const rpc_endpoint::ClientSettings settings{options.rpcIncomingThreads,
                                              options.rpcFileDescriptors};
  for (;;) {
    client = rpc_endpoint::Client::connect(*endpoint, settings, &error);
    if (client->root().get() != nullptr || !options.wait) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (client->root().get() == nullptr) {
    fail(kExitNoDaemon, "no RPC binder root at " + options.rpc + ": " + error);
  }
  // The root says what it is: the first interface whose descriptor it answers to.
  for (const catalog::Interface& i : catalog::interfaces()) {
    if (i.associate(client->root().get())) {
      root = RpcRoot{&i, client->root()};
      return root;
    }
  }
  fail(kExitNoDaemon, "the RPC root at " + options.rpc + " is none of the package's interfaces");
}

}  // namespace zeldctl
