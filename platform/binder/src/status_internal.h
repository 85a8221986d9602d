// Internals of the host binder stand-in: the AStatus object.
#pragma once

#include <android/binder_status.h>

#include <string>

struct AStatus {
  binder_exception_t exception = EX_NONE;
  // The service's code for EX_SERVICE_SPECIFIC, the transport code for EX_TRANSACTION_FAILED.
  int32_t errorCode = 0;
  std::string message;

  // An unknown exception code becomes EX_TRANSACTION_FAILED; EX_TRANSACTION_FAILED carries
  // STATUS_FAILED_TRANSACTION. A null message is an empty one.
  static AStatus fromException(binder_exception_t exception, const char* message);
  static AStatus fromServiceSpecific(int32_t serviceSpecific, const char* message);
  // STATUS_OK: ok; otherwise EX_TRANSACTION_FAILED with the code (unknown codes:
  // STATUS_UNKNOWN_ERROR).
  static AStatus fromStatusCode(binder_status_t status);

  std::string description() const;
};

namespace binder_host {

// The one ok status that AStatus_newOk, AStatus_fromStatus(STATUS_OK) and an ok status header
// hand out, and AStatus_delete leaves alone: no status is changed once made, so the most common
// one needs no allocation.
[[nodiscard]] AStatus* sharedOkStatus();

[[nodiscard]] bool isKnownStatus(binder_status_t status);
// "EX_SECURITY"; "UNKNOWN" for a code that is none of the exceptions.
[[nodiscard]] const char* exceptionName(binder_exception_t exception);
// "DEAD_OBJECT": a status as the platform's descriptions name it (its statusToString), not the
// C constant STATUS_DEAD_OBJECT.
const char* statusName(binder_status_t status);

}  // namespace binder_host
