// Helper program: serves the test interface (echo_peer.h) over RPC binder on a Unix socket.
//   rpc_echo_server <socket path> <max threads> [<host transport instance>]
// Accepts descriptors in Unix mode too. With an instance, also publishes the same object on the
// host transport under that name (in BINDER_HOST_DIR). Prints "ready" once it listens, then
// serves until killed.
#include <android/binder_host.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <binder_rpc_unstable.hpp>

#include <cstdio>
#include <cstdlib>

#include "echo_peer.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  AIBinder* root = rpc_test::newEchoPeer();
  ARpcServer* server = ARpcServerHost_newUnixDomain(root, argv[1]);
  if (argc == 4) {
    if (AServiceManager_addService(root, argv[3]) != EX_NONE) return 3;
    ABinderProcess_startThreadPool();
  }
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
