// The RPC binder C API (binder_rpc_unstable.hpp).
#include <binder_rpc_unstable.hpp>

#include <android/binder_host.h>

extern "C" {

ARpcServer* ARpcServer_newVsock(AIBinder*, unsigned int, unsigned int) { return nullptr; }
ARpcServer* ARpcServer_newBoundSocket(AIBinder*, int) { return nullptr; }
ARpcServer* ARpcServer_newUnixDomainBootstrap(AIBinder*, int) { return nullptr; }
ARpcServer* ARpcServer_newInet(AIBinder*, const char*, unsigned int) { return nullptr; }
ARpcServer* ARpcServerHost_newUnixDomain(AIBinder*, const char*) { return nullptr; }
void ARpcServer_setSupportedFileDescriptorTransportModes(
    ARpcServer*, const ARpcSession_FileDescriptorTransportMode[], size_t) {}
void ARpcServer_start(ARpcServer*) {}
void ARpcServer_join(ARpcServer*) {}
bool ARpcServer_shutdown(ARpcServer*) { return true; }
void ARpcServer_free(ARpcServer*) {}

ARpcSession* ARpcSession_new() { return nullptr; }
AIBinder* ARpcSession_setupVsockClient(ARpcSession*, unsigned int, unsigned int) { return nullptr; }
AIBinder* ARpcSession_setupUnixDomainClient(ARpcSession*, const char*) { return nullptr; }
AIBinder* ARpcSession_setupUnixDomainBootstrapClient(ARpcSession*, int) { return nullptr; }
AIBinder* ARpcSession_setupInet(ARpcSession*, const char*, unsigned int) { return nullptr; }
AIBinder* ARpcSession_setupPreconnectedClient(ARpcSession*, int (*)(void*), void*) {
  return nullptr;
}
void ARpcSession_setFileDescriptorTransportMode(ARpcSession*,
                                                ARpcSession_FileDescriptorTransportMode) {}
void ARpcSession_setMaxIncomingThreads(ARpcSession*, size_t) {}
void ARpcSession_setMaxOutgoingConnections(ARpcSession*, size_t) {}
void ARpcSession_free(ARpcSession*) {}

}  // extern "C"
