/*
 * Host stand-in for the binder NDK: the service registry.
 *
 * A service is a binder published under an instance name. A service looked up from the process
 * that published it is the published binder itself; from any other process it is a proxy, the
 * same AIBinder* for as long as it lives however it was reached. On the host, other processes
 * find services in the socket directory (see README.md, "Running on the host").
 */
#pragma once

#include <android/binder_ibinder.h>
#include <android/binder_status.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Publishes `binder` under `instance`, for this process and for others; the registry takes its own
 * reference. A name this process published before now names `binder` (the earlier binder is
 * released; proxies other processes already hold keep reaching it). A name another live process
 * publishes is refused. EX_NONE on success; null binder or name, or a name too long for the
 * host's socket path: EX_ILLEGAL_ARGUMENT; name taken by a live publisher: EX_ILLEGAL_STATE;
 * unsafe socket directory: EX_SECURITY; other system errors: EX_TRANSACTION_FAILED. */
__attribute__((warn_unused_result)) binder_exception_t AServiceManager_addService(
    AIBinder* binder, const char* instance);

/* The service published under `instance`, or null when there is none right now; does not wait for
 * it to be published. The caller owns the returned reference. */
__attribute__((warn_unused_result)) AIBinder* AServiceManager_checkService(const char* instance);

/* As AServiceManager_checkService, but waits a bounded time (about 5 s) for `instance` to be
 * published; null when it is not by then. */
__attribute__((warn_unused_result)) AIBinder* AServiceManager_getService(const char* instance);

/* The service published under `instance`, waiting without bound until it is published. The caller
 * owns the returned reference. */
__attribute__((warn_unused_result)) AIBinder* AServiceManager_waitForService(const char* instance);

/* True when a service is published under `instance` right now; does not wait. */
bool AServiceManager_isDeclared(const char* instance);

#ifdef __cplusplus
}  // extern "C"
#endif
