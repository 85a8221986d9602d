// The RPC binder C API (binder_rpc_unstable.hpp, and the ARpcServerHost_* extras of
// binder_host.h) as libbinder_ndk hands it to libbinder_rpc_unstable: a table of the functions
// rpc_api.cpp implements here, beside the runtime they work with (process state, budgets,
// binders), which libbinder_rpc_unstable exports under their own names. So a process that loads
// both libraries has one runtime, and libbinder_ndk exports none of these names, as on a device.
#pragma once

#include <android/binder_host.h>
#include <binder_rpc_unstable.hpp>

// X(name) for every function of the table, in one order for both libraries.
#define BINDER_RPC_FUNCTIONS(X)                          \
  X(ARpcServer_newVsock)                                 \
  X(ARpcServer_newBoundSocket)                           \
  X(ARpcServer_newUnixDomainBootstrap)                   \
  X(ARpcServer_newInet)                                  \
  X(ARpcServer_setSupportedFileDescriptorTransportModes) \
  X(ARpcServer_start)                                    \
  X(ARpcServer_join)                                     \
  X(ARpcServer_shutdown)                                 \
  X(ARpcServer_free)                                     \
  X(ARpcSession_new)                                     \
  X(ARpcSession_setupVsockClient)                        \
  X(ARpcSession_setupUnixDomainClient)                   \
  X(ARpcSession_setupUnixDomainBootstrapClient)          \
  X(ARpcSession_setupInet)                               \
  X(ARpcSession_setupPreconnectedClient)                 \
  X(ARpcSession_setFileDescriptorTransportMode)          \
  X(ARpcSession_setMaxIncomingThreads)                   \
  X(ARpcSession_setMaxOutgoingConnections)               \
  X(ARpcSession_free)                                    \
  X(ARpcServerHost_newUnixDomain)                        \
  X(ARpcServerHost_bindUnixDomain)                       \
  X(ARpcServerHost_setMaxThreads)

struct ABinderHostRpcFunctions {
#define BINDER_RPC_FUNCTION_POINTER(name) decltype(&::name) name;
  BINDER_RPC_FUNCTIONS(BINDER_RPC_FUNCTION_POINTER)
#undef BINDER_RPC_FUNCTION_POINTER
};
