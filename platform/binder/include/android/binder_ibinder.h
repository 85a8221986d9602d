/*
 * Host stand-in for the binder NDK: binder classes, binders, weak binders, death recipients and
 * transactions.
 *
 * Interface token
 * ===============
 * AIBinder_prepareTransaction starts every request with the interface token of the binder's
 * class, in the layout of the vendor partition:
 *
 *   int32   strict-mode policy: 0x80000000 (gather penalties, no other policy)
 *   int32   work-source uid: -1 (unset)
 *   int32   header 'VNDR' (0x564e4452)
 *   string  the class's interface descriptor (UTF-16, see binder_parcel.h)
 *
 * A local binder checks the header and the descriptor before its class sees the request; a
 * mismatch fails the call with STATUS_BAD_TYPE.
 *
 * Reference counting
 * ==================
 * Every AIBinder* handed out by a function of this API carries one strong reference owned by the
 * receiver, to be dropped with AIBinder_decStrong (or held by ndk::SpAIBinder). When the last
 * strong reference goes, a local binder calls its class's destruction callback with the user
 * data, exactly once, and weak references promote to null from then on.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>
#include <sys/types.h>

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Code of a transaction. */
typedef uint32_t transaction_code_t;

/* Flags of a transaction. */
typedef uint32_t binder_flags_t;

enum {
  /* The caller does not wait for the call; no reply data comes back. */
  FLAG_ONEWAY = 0x01,
  /* The transport clears the buffers of the call once it is done. */
  FLAG_CLEAR_BUF = 0x20,
};

enum {
  /* The range of codes an interface may use for its own methods. */
  FIRST_CALL_TRANSACTION = 0x00000001,
  LAST_CALL_TRANSACTION = 0x00ffffff,
};

/* A binder class: an interface descriptor and the callbacks of its local objects. Lives for the
 * rest of the process; never freed. */
struct AIBinder_Class;
typedef struct AIBinder_Class AIBinder_Class;

/* A binder object (local, or a proxy of an object in another process). Reference counted. */
struct AIBinder;
typedef struct AIBinder AIBinder;

/* A weak reference to a binder. Owned by its creator; free with AIBinder_Weak_delete. */
struct AIBinder_Weak;
typedef struct AIBinder_Weak AIBinder_Weak;

/* A death notification: callbacks run when a linked (remote) binder dies. Owned by its creator;
 * free with AIBinder_DeathRecipient_delete. */
struct AIBinder_DeathRecipient;
typedef struct AIBinder_DeathRecipient AIBinder_DeathRecipient;

/* Called inside AIBinder_new with its `args`; the result becomes the binder's user data. */
typedef void* (*AIBinder_Class_onCreate)(void* args);

/* Called with the user data when the binder's last strong reference goes. */
typedef void (*AIBinder_Class_onDestroy)(void* userData);

/* Called for each incoming transaction with a code in FIRST_CALL_TRANSACTION..
 * LAST_CALL_TRANSACTION; `in` is positioned just after the interface token. A non-zero result
 * becomes the caller's AIBinder_transact result and the reply is discarded. */
typedef binder_status_t (*AIBinder_Class_onTransact)(AIBinder* binder, transaction_code_t code,
                                                     const AParcel* in, AParcel* out);

/* Called by AIBinder_dump on a local binder. */
typedef binder_status_t (*AIBinder_onDump)(AIBinder* binder, int fd, const char** args,
                                           uint32_t numArgs);

/* Called when a linked binder dies, with the cookie given to AIBinder_linkToDeath. */
typedef void (*AIBinder_DeathRecipient_onBinderDied)(void* cookie);

/* Called once a link will never fire again (unlinked, binder died, recipient deleted). */
typedef void (*AIBinder_DeathRecipient_onBinderUnlinked)(void* cookie);

/* ---------------------------------------------------------------------------------------------
 * Classes */

/* Defines a class. The descriptor is copied. Null descriptor or null onTransact: null. */
__attribute__((warn_unused_result)) AIBinder_Class* AIBinder_Class_define(
    const char* interfaceDescriptor, AIBinder_Class_onCreate onCreate,
    AIBinder_Class_onDestroy onDestroy, AIBinder_Class_onTransact onTransact);

/* Sets the dump callback of the class's local binders. */
void AIBinder_Class_setOnDump(AIBinder_Class* clazz, AIBinder_onDump onDump);

/* Requests made for the class carry no interface token, and its local binders check none: for
 * talking to interfaces that were never given one. Call before the class is used. */
void AIBinder_Class_disableInterfaceTokenHeader(AIBinder_Class* clazz);

/* The class's descriptor, valid for the rest of the process. */
const char* AIBinder_Class_getDescriptor(const AIBinder_Class* clazz);

/* ---------------------------------------------------------------------------------------------
 * Binders */

/* A new local binder of `clazz` with one strong reference for the caller; the class's creation
 * callback runs with `args` before this returns. Null class: null. */
__attribute__((warn_unused_result)) AIBinder* AIBinder_new(const AIBinder_Class* clazz, void* args);

/* True for a proxy of an object in another process. */
bool AIBinder_isRemote(const AIBinder* binder);

/* False once a remote object is known to be dead; a local binder is always alive. */
bool AIBinder_isAlive(const AIBinder* binder);

/* STATUS_OK when the object answers. */
binder_status_t AIBinder_ping(AIBinder* binder);

/* Asks the object to dump its state to `fd`. */
binder_status_t AIBinder_dump(AIBinder* binder, int fd, const char** args, uint32_t numArgs);

/* Asks for `recipient` to be told, with `cookie`, when the remote object dies. A local binder
 * never dies: STATUS_INVALID_OPERATION. */
binder_status_t AIBinder_linkToDeath(AIBinder* binder, AIBinder_DeathRecipient* recipient,
                                     void* cookie);

/* Undoes one AIBinder_linkToDeath. A local binder: STATUS_INVALID_OPERATION; no such link:
 * STATUS_NAME_NOT_FOUND. */
binder_status_t AIBinder_unlinkToDeath(AIBinder* binder, AIBinder_DeathRecipient* recipient,
                                       void* cookie);

/* Identity of the caller of the incoming transaction this thread is serving; this process when
 * it serves none (local calls included). As on a device, a oneway call from another process
 * carries no pid: 0 while serving one. */
uid_t AIBinder_getCallingUid(void);
pid_t AIBinder_getCallingPid(void);

/* True while this thread serves an incoming transaction from another process. */
bool AIBinder_isHandlingTransaction(void);

/* Adds or drops one strong reference. */
void AIBinder_incStrong(AIBinder* binder);
void AIBinder_decStrong(AIBinder* binder);

/* The number of strong references, for debugging; -1 for null. */
int32_t AIBinder_debugGetRefCount(AIBinder* binder);

/* Lets the binder be used as `clazz`. A local binder accepts only its own class. A proxy
 * accepts any class whose descriptor is the remote object's (two copies of an interface's class
 * in one process both work) and keeps the first as its class. Null binder or null class:
 * false. */
bool AIBinder_associateClass(AIBinder* binder, const AIBinder_Class* clazz);

/* The binder's class, or null when none is associated. */
const AIBinder_Class* AIBinder_getClass(AIBinder* binder);

/* The user data of a local binder (the creation callback's result), else null. */
void* AIBinder_getUserData(AIBinder* binder);

/* Orders binders by identity, for use as keys. */
bool AIBinder_lt(const AIBinder* lhs, const AIBinder* rhs);

/* Hangs `ext` off a local binder (a vendor's additions to an interface it cannot change); the
 * binder holds a reference to it. Set it before the binder is handed out. Null binder or ext:
 * STATUS_UNEXPECTED_NULL; a proxy: STATUS_INVALID_OPERATION. */
binder_status_t AIBinder_setExtension(AIBinder* binder, AIBinder* ext);

/* The binder's extension in *outExt (a new reference owned by the caller, null when none); for
 * a proxy, asked from the remote object. */
binder_status_t AIBinder_getExtension(AIBinder* binder, AIBinder** outExt);

/* ---------------------------------------------------------------------------------------------
 * Transactions */

/* Creates the request parcel for a call on `binder` in *in and writes the interface token of
 * the binder's class. No class associated: STATUS_INVALID_OPERATION and no parcel. */
binder_status_t AIBinder_prepareTransaction(AIBinder* binder, AParcel** in);

/* Sends the request *in (always consumed: deleted and set to null, also on failure) and, on
 * success, gives the reply in *out, owned by the caller (empty for FLAG_ONEWAY). The request must
 * come from AIBinder_prepareTransaction on this binder. */
binder_status_t AIBinder_transact(AIBinder* binder, transaction_code_t code, AParcel** in,
                                  AParcel** out, binder_flags_t flags);

/* ---------------------------------------------------------------------------------------------
 * Weak binders */

/* A weak reference to `binder`; null for null. */
__attribute__((warn_unused_result)) AIBinder_Weak* AIBinder_Weak_new(AIBinder* binder);

/* Frees a weak reference. Accepts null. */
void AIBinder_Weak_delete(AIBinder_Weak* weakBinder);

/* A new strong reference to the binder, or null once it is gone. */
__attribute__((warn_unused_result)) AIBinder* AIBinder_Weak_promote(AIBinder_Weak* weakBinder);

/* Another weak reference to the same binder. */
__attribute__((warn_unused_result)) AIBinder_Weak* AIBinder_Weak_clone(const AIBinder_Weak* weak);

/* Orders weak references by the identity of their binders; stable after the binder is gone. */
bool AIBinder_Weak_lt(const AIBinder_Weak* lhs, const AIBinder_Weak* rhs);

/* ---------------------------------------------------------------------------------------------
 * Death recipients */

/* A new death recipient calling `onBinderDied`. */
__attribute__((warn_unused_result)) AIBinder_DeathRecipient* AIBinder_DeathRecipient_new(
    AIBinder_DeathRecipient_onBinderDied onBinderDied);

/* Sets the callback run when a link of this recipient ends for good. */
void AIBinder_DeathRecipient_setOnUnlinked(AIBinder_DeathRecipient* recipient,
                                           AIBinder_DeathRecipient_onBinderUnlinked onUnlinked);

/* Frees a recipient, unlinking it from every binder it is still linked to. Accepts null. */
void AIBinder_DeathRecipient_delete(AIBinder_DeathRecipient* recipient);

#ifdef __cplusplus
}  // extern "C"
#endif
