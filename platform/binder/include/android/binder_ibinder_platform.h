/*
 * Host stand-in for the binder NDK: binder calls the platform's own code uses.
 *
 * A device answers these from SELinux and the kernel scheduler, which the host stand-in does not
 * model: the calls are accepted and change nothing (see docs/host.md, "Running on the host"). The
 * three settings are of a local binder only: given a proxy (or null), they abort the process, as
 * on a device.
 */
#pragma once

#include <stdbool.h>

#include <android/binder_ibinder.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The SELinux context of the caller of the incoming transaction this thread serves, when the
 * binder asked for it with AIBinder_setRequestingSid; null otherwise. Always null on the host. */
const char* AIBinder_getCallingSid(void);

/* Asks for callers' SELinux contexts to come with transactions to this local binder. */
void AIBinder_setRequestingSid(AIBinder* binder, bool requestingSid);

/* Lets transactions to this local binder run with the caller's real-time priority. */
void AIBinder_setInheritRt(AIBinder* binder, bool inheritRt);

/* The least scheduling policy and priority transactions to this local binder run with. */
void AIBinder_setMinSchedulerPolicy(AIBinder* binder, int policy, int priority);

#ifdef __cplusplus
}  // extern "C"
#endif
