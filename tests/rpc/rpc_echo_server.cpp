// Helper program: serves the test interface (echo_peer.h) over RPC binder on a Unix socket.
//   rpc_echo_server <socket path> <max threads>
// Accepts descriptors in Unix mode too. Prints "ready" once it listens, then serves until killed.
#include <android/binder_host.h>
#include <binder_rpc_unstable.hpp>

#include <cstdio>
#include <cstdlib>

#include "echo_peer.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  AIBinder* root = rpc_test::newEchoPeer();
  ARpcServer* server = ARpcServerHost_newUnixDomain(root, argv[1]);
  AIBinder_decStrong(root);
  if (server == nullptr) return 1;
  ARpcServerHost_setMaxThreads(server, static_cast<size_t>(std::atoi(argv[2])));
  const ARpcSession_FileDescriptorTransportMode modes[] = {
      ARpcSession_FileDescriptorTransportMode::None, ARpcSession_FileDescriptorTransportMode::Unix};
  ARpcServer_setSupportedFileDescriptorTransportModes(server, modes, 2);
  std::printf("ready\n");
  std::fflush(stdout);
  ARpcServer_join(server);
  ARpcServer_free(server);
  return 0;
}
