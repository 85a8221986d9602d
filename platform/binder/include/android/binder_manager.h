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

/* Called with the instance and the binder now published under it: a reference the callback owns
 * (adopt it, e.g. as ndk::SpAIBinder, or release it with AIBinder_decStrong), to the same
 * AIBinder* that every other lookup of that service in this process gives. */
typedef void (*AServiceManager_onRegister)(const char* instance, AIBinder* registered,
                                           void* cookie);

/* Calls `onRegister` each time a binder is published under `instance`, from a thread of the
 * registration's own, and at once for one published already. The registration holds no
 * reference to the service. Null name or callback: null. */
__attribute__((warn_unused_result)) AServiceManager_NotificationRegistration*
AServiceManager_registerForServiceNotifications(const char* instance,
                                                AServiceManager_onRegister onRegister,
                                                void* cookie);

/* Ends a registration: a callback under way finishes first, and none starts after it returns.
 * Called from the registration's own callback it aborts (a device deadlocks there). Accepts
 * null. */
void AServiceManager_NotificationRegistration_delete(
    AServiceManager_NotificationRegistration* notification);

/* ---------------------------------------------------------------------------------------------
 * Lazy services. A device starts a lazy service when a client asks for it and stops its process
 * when no client holds any of its lazy services. The host counts a service's clients exactly and
 * at once: the processes holding a strong reference to it across a connection (a lookup being
 * answered counts too). As on a device, references held inside the publishing process itself do
 * not count. There is no init: the host starts nothing on demand, so a daemon that exits is
 * started again by whatever runs it (a supervisor loop, a test fixture); a client's
 * waitForService finds it once it publishes again. A service no client ever held is never
 * stopped (a device stops it after a while). See docs/host.md. */

/* Publishes `binder` as AServiceManager_addService does and counts its clients from now on.
 * STATUS_OK, or STATUS_BAD_VALUE for a refused publish (the host log says why). */
__attribute__((warn_unused_result)) binder_status_t AServiceManager_registerLazyService(
    AIBinder* binder, const char* instance);

/* `true`: the process keeps its lazy services whatever their clients, and the active-services
 * callback is not called. `false` again: the state as it stands then is acted on, so a process
 * whose lazy services have no client exits (unless the callback handles it). */
void AServiceManager_forceLazyServicesPersist(bool persist);

/* Sets the callback called with true when this process's lazy services gain their first client
 * and with false when they lose their last one, on a thread of the host's, one call at a time.
 * It returns true when it handled the change; false (or no callback) lets a change to no clients
 * withdraw the services (AServiceManager_tryUnregister) and exit the process with EXIT_SUCCESS,
 * or publish them again when a client came meanwhile. */
void AServiceManager_setActiveServicesCallback(bool (*callback)(bool, void*), void* context);

/* Withdraws this process's lazy services when no other process holds any of them: lookups find
 * them no more and the names are free. False when one is held; those withdrawn before it stay
 * withdrawn until AServiceManager_reRegister. */
bool AServiceManager_tryUnregister(void);

/* Publishes again what AServiceManager_tryUnregister withdrew. */
void AServiceManager_reRegister(void);

#ifdef __cplusplus
}  // extern "C"
#endif
