/*
 * Host stand-in for the binder NDK: the service registry.
 *
 * A service is a binder published under an instance name. A service looked up from the process
 * that published it is the published binder itself; from any other process it is a proxy, the
 * same AIBinder* for as long as it lives however it was reached. On the host, other processes
 * find services in the socket directory, and the declared instances come from a manifest file
 * (see docs/host.md, "Running on the host").
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include <android/binder_ibinder.h>
#include <android/binder_status.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Flags of AServiceManager_addServiceWithFlags. The host records none of them: it has no
 * isolated processes and no dumpsys. */
#ifdef __cplusplus
enum AServiceManager_AddServiceFlag : uint32_t {
#else
enum AServiceManager_AddServiceFlag {
#endif
  ADD_SERVICE_ALLOW_ISOLATED = 1 << 0,
  ADD_SERVICE_DUMP_FLAG_PRIORITY_CRITICAL = 1 << 1,
  ADD_SERVICE_DUMP_FLAG_PRIORITY_HIGH = 1 << 2,
  ADD_SERVICE_DUMP_FLAG_PRIORITY_NORMAL = 1 << 3,
  ADD_SERVICE_DUMP_FLAG_PRIORITY_DEFAULT = 1 << 4,
};
#ifndef __cplusplus
typedef enum AServiceManager_AddServiceFlag AServiceManager_AddServiceFlag;
#endif

/* Publishes `binder` under `instance`, for this process and for others; the registry takes its own
 * reference. A name this process published before now names `binder` (the earlier binder is
 * released; proxies other processes already hold keep reaching it). A name another live process
 * publishes is refused. Names are 1 to 127 characters of letters, digits, '_', '-', '.' and '/'.
 * EX_NONE on success; null binder, null or invalid name, or a name too long for the host's
 * socket path: EX_ILLEGAL_ARGUMENT; name taken by a live publisher: EX_ILLEGAL_STATE; unsafe
 * socket directory: EX_SECURITY; other system errors: EX_TRANSACTION_FAILED. */
__attribute__((warn_unused_result)) binder_exception_t AServiceManager_addService(
    AIBinder* binder, const char* instance);

/* As AServiceManager_addService; `flags` is a combination of AServiceManager_AddServiceFlag. */
__attribute__((warn_unused_result)) binder_exception_t AServiceManager_addServiceWithFlags(
    AIBinder* binder, const char* instance, const AServiceManager_AddServiceFlag flags);

/* The service published under `instance`, or null when there is none right now; never waits
 * (a daemon that has published but does not serve yet is not found). The caller owns the
 * returned reference. */
__attribute__((warn_unused_result)) AIBinder* AServiceManager_checkService(const char* instance);

/* As AServiceManager_checkService, but waits a bounded time (about 5 s) for `instance` to be
 * published; null when it is not by then. */
__attribute__((warn_unused_result)) AIBinder* AServiceManager_getService(const char* instance);

/* The service published under `instance`, waiting without bound until it is published. The caller
 * owns the returned reference. */
__attribute__((warn_unused_result)) AIBinder* AServiceManager_waitForService(const char* instance);

/* True when the manifest declares `instance`, whether or not it runs yet. Without a manifest
 * setting on the host: true when it is published right now. Does not wait. */
bool AServiceManager_isDeclared(const char* instance);

/* Calls `callback` with each instance name the manifest declares for `interface` (the part after
 * "<interface>/"), and `context`. Without a manifest setting: no call. */
void AServiceManager_forEachDeclaredInstance(const char* interface, void* context,
                                             void (*callback)(const char*, void*));

/* Whether `instance` is served from an updatable APEX. Never on the host. */
bool AServiceManager_isUpdatableViaApex(const char* instance);

/* Calls `callback` with the name of the APEX serving `instance`, when there is one: never on the
 * host. */
void AServiceManager_getUpdatableApexName(const char* instance, void* context,
                                          void (*callback)(const char*, void*));

/* ---------------------------------------------------------------------------------------------
 * Notifications */

/* A registration for notifications of one instance. Owned by its creator; free with
 * AServiceManager_NotificationRegistration_delete. */
struct AServiceManager_NotificationRegistration;
typedef struct AServiceManager_NotificationRegistration AServiceManager_NotificationRegistration;

/* Called with the instance and the binder now published under it (borrowed for the call). */
typedef void (*AServiceManager_onRegister)(const char* instance, AIBinder* registered,
                                           void* cookie);

/* Calls `onRegister` each time a binder is published under `instance`, from another thread, and
 * at once for one published already. Null name or callback: null. */
__attribute__((warn_unused_result)) AServiceManager_NotificationRegistration*
AServiceManager_registerForServiceNotifications(const char* instance,
                                                AServiceManager_onRegister onRegister,
                                                void* cookie);

/* Ends a registration: no call starts after it returns. Call it outside the callback. Accepts
 * null. */
void AServiceManager_NotificationRegistration_delete(
    AServiceManager_NotificationRegistration* notification);

/* ---------------------------------------------------------------------------------------------
 * Lazy services. A device starts a lazy service when a client asks for it and stops it when no
 * client holds it. The host has no init to start a daemon, nor a count of a service's clients:
 * a lazy service is published as any other and its process is never stopped. */

/* Publishes `binder` as AServiceManager_addService does. STATUS_OK, or STATUS_BAD_VALUE for a
 * refused publish (the host log says why). */
__attribute__((warn_unused_result)) binder_status_t AServiceManager_registerLazyService(
    AIBinder* binder, const char* instance);

/* Keeps lazy services running when they have no clients. Recorded; nothing stops them on the
 * host anyway. */
void AServiceManager_forceLazyServicesPersist(bool persist);

/* Sets the callback told when this process's lazy services gain or lose their last client. The
 * host does not count clients, so it is never called. */
void AServiceManager_setActiveServicesCallback(bool (*callback)(bool, void*), void* context);

/* Tries to withdraw this process's lazy services when none has clients. The host cannot tell, so
 * it never withdraws them: false. */
bool AServiceManager_tryUnregister(void);

/* Publishes again what AServiceManager_tryUnregister withdrew: nothing on the host. */
void AServiceManager_reRegister(void);

#ifdef __cplusplus
}  // extern "C"
#endif
