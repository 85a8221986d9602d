// Helper program of proxy_test.cpp: serves one object of proxy_test_object.h to its parent.
//   proxy_test_peer host <instance>      published over the host transport (BINDER_HOST_DIR)
//   proxy_test_peer rpc <socket path>    as the root of an RPC server, descriptors allowed
// Prints "ready" once it serves, then serves until killed.
#include <android/binder_host.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <binder_rpc_unstable.hpp>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "proxy_test_object.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1];
  AIBinder* object = proxy_test::newObject();
  if (mode == "host") {
    if (AServiceManager_addService(object, argv[2]) != EX_NONE) return 1;
    ABinderProcess_startThreadPool();
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) ::pause();
  }
  if (mode != "rpc") return 2;
  ARpcServer* server = ARpcServerHost_newUnixDomain(object, argv[2]);
  if (server == nullptr) return 1;
  const ARpcSession_FileDescriptorTransportMode modes[] = {
      ARpcSession_FileDescriptorTransportMode::Unix};
  ARpcServer_setSupportedFileDescriptorTransportModes(server, modes, 1);
  std::printf("ready\n");
  std::fflush(stdout);
  ARpcServer_join(server);
  return 0;
}
