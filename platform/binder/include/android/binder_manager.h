/*
 * Host stand-in for the binder NDK: the service registry.
 *
 * A service is a binder published under an instance name. A service looked up from the process
 * that published it is the published binder itself.
 */
#pragma once

#include <android/binder_ibinder.h>
#include <android/binder_status.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Publishes `binder` under `instance` (replacing an earlier one of that name); the registry takes
 * its own reference. EX_NONE on success; null binder or name: EX_ILLEGAL_ARGUMENT. */
__attribute__((warn_unused_result)) binder_exception_t AServiceManager_addService(
        AIBinder* binder, const char* instance);

/* The service published under `instance`, or null when there is none; does not wait. The caller
 * owns the returned reference. */
__attribute__((warn_unused_result)) AIBinder* AServiceManager_checkService(const char* instance);

/* As AServiceManager_checkService (kept for older callers). */
__attribute__((warn_unused_result)) AIBinder* AServiceManager_getService(const char* instance);

/* The service published under `instance`, waiting until it is published. The caller owns the
 * returned reference. */
__attribute__((warn_unused_result)) AIBinder* AServiceManager_waitForService(
        const char* instance);

/* True when a service is published under `instance`. */
bool AServiceManager_isDeclared(const char* instance);

#ifdef __cplusplus
}  // extern "C"
#endif
