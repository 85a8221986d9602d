/*
 * Host stand-in for the binder NDK: status codes, exception codes and AStatus.
 *
 * A binder_status_t is a transport-level result (0 = STATUS_OK, negative errno-style codes
 * otherwise). An AStatus is the richer result of a binder call: an exception code, and for
 * EX_SERVICE_SPECIFIC an error code of the service's own, for EX_TRANSACTION_FAILED the
 * transport code, plus an optional UTF-8 message.
 */
#pragma once

#include <errno.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Transport-level result of a binder operation. */
typedef int32_t binder_status_t;

enum {
  STATUS_OK = 0,

  STATUS_UNKNOWN_ERROR = (-2147483647 - 1),
  STATUS_NO_MEMORY = -ENOMEM,
  STATUS_INVALID_OPERATION = -ENOSYS,
  STATUS_BAD_VALUE = -EINVAL,
  STATUS_BAD_TYPE = (STATUS_UNKNOWN_ERROR + 1),
  STATUS_NAME_NOT_FOUND = -ENOENT,
  STATUS_PERMISSION_DENIED = -EPERM,
  STATUS_NO_INIT = -ENODEV,
  STATUS_ALREADY_EXISTS = -EEXIST,
  STATUS_DEAD_OBJECT = -EPIPE,
  STATUS_FAILED_TRANSACTION = (STATUS_UNKNOWN_ERROR + 2),
  STATUS_BAD_INDEX = -EOVERFLOW,
  STATUS_NOT_ENOUGH_DATA = -ENODATA,
  STATUS_WOULD_BLOCK = -EWOULDBLOCK,
  STATUS_TIMED_OUT = -ETIMEDOUT,
  STATUS_UNKNOWN_TRANSACTION = -EBADMSG,
  STATUS_FDS_NOT_ALLOWED = (STATUS_UNKNOWN_ERROR + 7),
  STATUS_UNEXPECTED_NULL = (STATUS_UNKNOWN_ERROR + 8),
};

/* Exception code carried by an AStatus (and by the status header of a reply). */
typedef int32_t binder_exception_t;

enum {
  EX_NONE = 0,
  EX_SECURITY = -1,
  EX_BAD_PARCELABLE = -2,
  EX_ILLEGAL_ARGUMENT = -3,
  EX_NULL_POINTER = -4,
  EX_ILLEGAL_STATE = -5,
  EX_NETWORK_MAIN_THREAD = -6,
  EX_UNSUPPORTED_OPERATION = -7,
  EX_SERVICE_SPECIFIC = -8,
  EX_PARCELABLE = -9,
  /* The call failed in the transport; AStatus_getStatus gives the binder_status_t. */
  EX_TRANSACTION_FAILED = -129,
};

/* Result of a binder call. Owned by whoever receives it; free with AStatus_delete. */
struct AStatus;
typedef struct AStatus AStatus;

/* A status without error. */
__attribute__((warn_unused_result)) AStatus* AStatus_newOk(void);

/* A status with the given exception code and no message. EX_NONE gives an ok status; an unknown
 * code becomes EX_TRANSACTION_FAILED (as does EX_TRANSACTION_FAILED itself, carrying
 * STATUS_FAILED_TRANSACTION). */
__attribute__((warn_unused_result)) AStatus* AStatus_fromExceptionCode(
    binder_exception_t exception);

/* As AStatus_fromExceptionCode, with a UTF-8 message that is copied (null = no message). */
__attribute__((warn_unused_result)) AStatus* AStatus_fromExceptionCodeWithMessage(
    binder_exception_t exception, const char* message);

/* An EX_SERVICE_SPECIFIC status carrying the service's own error code. */
__attribute__((warn_unused_result)) AStatus* AStatus_fromServiceSpecificError(
    int32_t serviceSpecific);

/* As AStatus_fromServiceSpecificError, with a UTF-8 message that is copied (null = none). */
__attribute__((warn_unused_result)) AStatus* AStatus_fromServiceSpecificErrorWithMessage(
    int32_t serviceSpecific, const char* message);

/* STATUS_OK gives an ok status; any other code an EX_TRANSACTION_FAILED status carrying it
 * (a code outside the STATUS_* set is carried as STATUS_UNKNOWN_ERROR). */
__attribute__((warn_unused_result)) AStatus* AStatus_fromStatus(binder_status_t status);

/* True when the status carries no error. */
bool AStatus_isOk(const AStatus* status);

/* The exception code (EX_NONE for an ok status). */
binder_exception_t AStatus_getExceptionCode(const AStatus* status);

/* The service's error code for EX_SERVICE_SPECIFIC, else 0. */
int32_t AStatus_getServiceSpecificError(const AStatus* status);

/* The transport code for EX_TRANSACTION_FAILED, else STATUS_OK. */
binder_status_t AStatus_getStatus(const AStatus* status);

/* The message, never null ("" when there is none). Valid while the status lives. */
const char* AStatus_getMessage(const AStatus* status);

/* A human-readable description. The caller owns the string: free it with
 * AStatus_deleteDescription. */
__attribute__((warn_unused_result)) const char* AStatus_getDescription(const AStatus* status);

/* Frees a string returned by AStatus_getDescription. Accepts null. */
void AStatus_deleteDescription(const char* description);

/* Frees a status. Accepts null. */
void AStatus_delete(AStatus* status);

#ifdef __cplusplus
}  // extern "C"
#endif
