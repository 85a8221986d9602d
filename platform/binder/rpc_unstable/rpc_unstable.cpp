// libbinder_rpc_unstable: the RPC binder C API (binder_rpc_unstable.hpp) and its host extras
// (ARpcServerHost_* of binder_host.h), as the platform ships it, in a library of its own. Each
// function hands the call to its implementation in libbinder_ndk (rpc/rpc_functions.h), which
// holds the one runtime of the process; nothing of the runtime is copied here.
#include <android/binder_host.h>
#include <binder_rpc_unstable.hpp>

#include "rpc/rpc_functions.h"

namespace {

const ABinderHostRpcFunctions& runtime() {
  static const ABinderHostRpcFunctions& functions = *ABinderHost_rpcFunctions();
  return functions;
}

}  // namespace

extern "C" {

ARpcServer* ARpcServer_newVsock(AIBinder* service, unsigned int cid, unsigned int port) {
  return runtime().ARpcServer_newVsock(service, cid, port);
}
ARpcServer* ARpcServer_newBoundSocket(AIBinder* service, int socketFd) {
  return runtime().ARpcServer_newBoundSocket(service, socketFd);
}
ARpcServer* ARpcServer_newUnixDomainBootstrap(AIBinder* service, int bootstrapFd) {
  return runtime().ARpcServer_newUnixDomainBootstrap(service, bootstrapFd);
}
ARpcServer* ARpcServer_newInet(AIBinder* service, const char* address, unsigned int port) {
  return runtime().ARpcServer_newInet(service, address, port);
}
void ARpcServer_setSupportedFileDescriptorTransportModes(
    ARpcServer* server, const ARpcSession_FileDescriptorTransportMode modes[], size_t modes_len) {
  runtime().ARpcServer_setSupportedFileDescriptorTransportModes(server, modes, modes_len);
}
void ARpcServer_start(ARpcServer* server) { runtime().ARpcServer_start(server); }
void ARpcServer_join(ARpcServer* server) { runtime().ARpcServer_join(server); }
bool ARpcServer_shutdown(ARpcServer* server) { return runtime().ARpcServer_shutdown(server); }
void ARpcServer_free(ARpcServer* server) { runtime().ARpcServer_free(server); }

ARpcSession* ARpcSession_new() { return runtime().ARpcSession_new(); }
AIBinder* ARpcSession_setupVsockClient(ARpcSession* session, unsigned int cid, unsigned int port) {
  return runtime().ARpcSession_setupVsockClient(session, cid, port);
}
AIBinder* ARpcSession_setupUnixDomainClient(ARpcSession* session, const char* name) {
  return runtime().ARpcSession_setupUnixDomainClient(session, name);
}
AIBinder* ARpcSession_setupUnixDomainBootstrapClient(ARpcSession* session, int bootstrapFd) {
  return runtime().ARpcSession_setupUnixDomainBootstrapClient(session, bootstrapFd);
}
AIBinder* ARpcSession_setupInet(ARpcSession* session, const char* address, unsigned int port) {
  return runtime().ARpcSession_setupInet(session, address, port);
}
AIBinder* ARpcSession_setupPreconnectedClient(ARpcSession* session, int (*requestFd)(void* param),
                                              void* param) {
  return runtime().ARpcSession_setupPreconnectedClient(session, requestFd, param);
}
void ARpcSession_setFileDescriptorTransportMode(ARpcSession* session,
                                                ARpcSession_FileDescriptorTransportMode mode) {
  runtime().ARpcSession_setFileDescriptorTransportMode(session, mode);
}
void ARpcSession_setMaxIncomingThreads(ARpcSession* session, size_t threads) {
  runtime().ARpcSession_setMaxIncomingThreads(session, threads);
}
void ARpcSession_setMaxOutgoingConnections(ARpcSession* session, size_t connections) {
  runtime().ARpcSession_setMaxOutgoingConnections(session, connections);
}
void ARpcSession_free(ARpcSession* session) { runtime().ARpcSession_free(session); }

ARpcServer* ARpcServerHost_newUnixDomain(AIBinder* service, const char* path) {
  return runtime().ARpcServerHost_newUnixDomain(service, path);
}
int ARpcServerHost_bindUnixDomain(const char* path, mode_t mode, char* why, size_t whySize) {
  return runtime().ARpcServerHost_bindUnixDomain(path, mode, why, whySize);
}
void ARpcServerHost_setMaxThreads(ARpcServer* server, size_t threads) {
  runtime().ARpcServerHost_setMaxThreads(server, threads);
}

}  // extern "C"
