// AStatus: the result of a binder call.

#include "status_internal.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace binder_host {
namespace {

// Builds, reads, describes and frees the result object of a binder call. The static factories turn
// raw codes into an exception plus one errorCode, whose meaning depends on that exception, and the
// C functions move the result to the heap through newStatus. Getters read errorCode only under the
// matching exception and otherwise return a neutral zero value. Plain success mostly bypasses
// allocation through one shared object, which AStatus_delete recognises by address. The code lists
// at the top decide which codes are kept or replaced and how they are named.
[[nodiscard]] bool isKnownException(binder_exception_t exception) {
  switch (exception) {
    case EX_NONE:
    case EX_SECURITY:
    case EX_BAD_PARCELABLE:
    case EX_ILLEGAL_ARGUMENT:
    case EX_NULL_POINTER:
    case EX_ILLEGAL_STATE:
    case EX_NETWORK_MAIN_THREAD:
    case EX_UNSUPPORTED_OPERATION:
    case EX_SERVICE_SPECIFIC:
    case EX_PARCELABLE:
    case EX_TRANSACTION_FAILED:
      return true;
    default:
      return false;
  }
}

}  // namespace

const char* exceptionName(binder_exception_t exception) {
  switch (exception) {
    case EX_NONE:
      return "EX_NONE";
    case EX_SECURITY:
      return "EX_SECURITY";
    case EX_BAD_PARCELABLE:
      return "EX_BAD_PARCELABLE";
    case EX_ILLEGAL_ARGUMENT:
      return "EX_ILLEGAL_ARGUMENT";
    case EX_NULL_POINTER:
      return "EX_NULL_POINTER";
    case EX_ILLEGAL_STATE:
      return "EX_ILLEGAL_STATE";
    case EX_NETWORK_MAIN_THREAD:
      return "EX_NETWORK_MAIN_THREAD";
    case EX_UNSUPPORTED_OPERATION:
      return "EX_UNSUPPORTED_OPERATION";
    case EX_SERVICE_SPECIFIC:
      return "EX_SERVICE_SPECIFIC";
    case EX_PARCELABLE:
      return "EX_PARCELABLE";
    case EX_TRANSACTION_FAILED:
      return "EX_TRANSACTION_FAILED";
    default:
      return "UNKNOWN";
  }
}

// A code missing from this list is replaced in fromStatusCode, so a new status must be added here
// as well as in statusName to keep its value and get a name.
bool isKnownStatus(binder_status_t status) {
  switch (status) {
    case STATUS_OK:
    case STATUS_UNKNOWN_ERROR:
    case STATUS_NO_MEMORY:
    case STATUS_INVALID_OPERATION:
    case STATUS_BAD_VALUE:
    case STATUS_BAD_TYPE:
    case STATUS_NAME_NOT_FOUND:
    case STATUS_PERMISSION_DENIED:
    case STATUS_NO_INIT:
    case STATUS_ALREADY_EXISTS:
    case STATUS_DEAD_OBJECT:
    case STATUS_FAILED_TRANSACTION:
    case STATUS_BAD_INDEX:
    case STATUS_NOT_ENOUGH_DATA:
    case STATUS_WOULD_BLOCK:
    case STATUS_TIMED_OUT:
    case STATUS_UNKNOWN_TRANSACTION:
    case STATUS_FDS_NOT_ALLOWED:
    case STATUS_UNEXPECTED_NULL:
      return true;
    default:
      return false;
  }
}

const char* statusName(binder_status_t status) {
  switch (status) {
    case STATUS_OK:
      return "OK";
    case STATUS_UNKNOWN_ERROR:
      return "UNKNOWN_ERROR";
    case STATUS_NO_MEMORY:
      return "NO_MEMORY";
    case STATUS_INVALID_OPERATION:
      return "INVALID_OPERATION";
    case STATUS_BAD_VALUE:
      return "BAD_VALUE";
    case STATUS_BAD_TYPE:
      return "BAD_TYPE";
    case STATUS_NAME_NOT_FOUND:
      return "NAME_NOT_FOUND";
    case STATUS_PERMISSION_DENIED:
      return "PERMISSION_DENIED";
    case STATUS_NO_INIT:
      return "NO_INIT";
    case STATUS_ALREADY_EXISTS:
      return "ALREADY_EXISTS";
    case STATUS_DEAD_OBJECT:
      return "DEAD_OBJECT";
    case STATUS_FAILED_TRANSACTION:
      return "FAILED_TRANSACTION";
    case STATUS_BAD_INDEX:
      return "BAD_INDEX";
    case STATUS_NOT_ENOUGH_DATA:
      return "NOT_ENOUGH_DATA";
    case STATUS_WOULD_BLOCK:
      return "WOULD_BLOCK";
    case STATUS_TIMED_OUT:
      return "TIMED_OUT";
    case STATUS_UNKNOWN_TRANSACTION:
      return "UNKNOWN_TRANSACTION";
    case STATUS_FDS_NOT_ALLOWED:
      return "FDS_NOT_ALLOWED";
    case STATUS_UNEXPECTED_NULL:
      return "UNEXPECTED_NULL";
    default:
      return "unknown status";
  }
}

}  // namespace binder_host

using binder_host::isKnownStatus;

AStatus AStatus::fromException(binder_exception_t exception, const char* message) {
  // Replaced before anything is stored, so the test below also sees the new value: 77 with message
  // "x" becomes EX_TRANSACTION_FAILED with STATUS_FAILED_TRANSACTION and keeps "x".
  if (!binder_host::isKnownException(exception)) exception = EX_TRANSACTION_FAILED;
  AStatus status;
  status.exception = exception;
  // Without this errorCode would stay 0, and AStatus_getStatus would report STATUS_OK for a failed
  // call.
  if (exception == EX_TRANSACTION_FAILED) status.errorCode = STATUS_FAILED_TRANSACTION;
  // Assigning a null pointer to a std::string is undefined, hence the test.
  if (message != nullptr) status.message = message;
  return status;
}

AStatus AStatus::fromServiceSpecific(int32_t serviceSpecific, const char* message) {
  AStatus status;
  status.exception = EX_SERVICE_SPECIFIC;
  // Any value is kept as given, 0 included; the status is still a failure, since success is judged
  // by the exception alone.
  status.errorCode = serviceSpecific;
  if (message != nullptr) status.message = message;
  return status;
}

AStatus AStatus::fromStatusCode(binder_status_t code) {
  AStatus status;
  if (code == STATUS_OK) return status;
  status.exception = EX_TRANSACTION_FAILED;
  status.errorCode = isKnownStatus(code) ? code : STATUS_UNKNOWN_ERROR;
  return status;
}

// A service-specific 7 with message "busy" reads "Status(-8, EX_SERVICE_SPECIFIC): '7: busy'". The
// code goes inside the quotes, ahead of the message, and the last line closes them. An ok status
// drops any message it carries.
std::string AStatus::description() const {
  if (exception == EX_NONE) return "No error";
  std::string text =
      "Status(" + std::to_string(exception) + ", " + binder_host::exceptionName(exception) + "): '";
  if (exception == EX_SERVICE_SPECIFIC) text += std::to_string(errorCode) + ": ";
  if (exception == EX_TRANSACTION_FAILED) {
    text += std::string(binder_host::statusName(errorCode)) + ": ";
  }
  return text + message + "'";
}

namespace {

// Statuses are handed to C callers; a failed allocation gives null as the NDK's would abort.
AStatus* newStatus(AStatus&& status) { return new (std::nothrow) AStatus(std::move(status)); }

}  // namespace

namespace binder_host {

AStatus* sharedOkStatus() {
  static AStatus* const ok = new AStatus();  // never destroyed: it may be deleted at exit
  return ok;
}

}  // namespace binder_host

AStatus* AStatus_newOk() { return binder_host::sharedOkStatus(); }

// EX_NONE gives a separately allocated ok status here, not the shared one, so success cannot be
// tested by comparing pointers.
AStatus* AStatus_fromExceptionCode(binder_exception_t exception) {
  return newStatus(AStatus::fromException(exception, nullptr));
}

AStatus* AStatus_fromExceptionCodeWithMessage(binder_exception_t exception, const char* message) {
  return newStatus(AStatus::fromException(exception, message));
}

AStatus* AStatus_fromServiceSpecificError(int32_t serviceSpecific) {
  return newStatus(AStatus::fromServiceSpecific(serviceSpecific, nullptr));
}

AStatus* AStatus_fromServiceSpecificErrorWithMessage(int32_t serviceSpecific, const char* message) {
  return newStatus(AStatus::fromServiceSpecific(serviceSpecific, message));
}

AStatus* AStatus_fromStatus(binder_status_t status) {
  if (status == STATUS_OK) return binder_host::sharedOkStatus();
  return newStatus(AStatus::fromStatusCode(status));
}

// Null is not ok, although AStatus_getExceptionCode gives EX_NONE for it; the two disagree only on
// null.
bool AStatus_isOk(const AStatus* status) {
  return status != nullptr && status->exception == EX_NONE;
}

binder_exception_t AStatus_getExceptionCode(const AStatus* status) {
  return status != nullptr ? status->exception : EX_NONE;
}

// A result of 0 is ambiguous: either the status is of another kind or the service's own code was
// 0.
int32_t AStatus_getServiceSpecificError(const AStatus* status) {
  if (status == nullptr || status->exception != EX_SERVICE_SPECIFIC) return 0;
  return status->errorCode;
}

binder_status_t AStatus_getStatus(const AStatus* status) {
  // EX_SECURITY, for example, also yields STATUS_OK, so this result alone does not show that the
  // call succeeded.
  if (status == nullptr || status->exception != EX_TRANSACTION_FAILED) return STATUS_OK;
  return status->errorCode;
}

// The text belongs to the status and is valid only until that status is deleted, unlike a
// description, which the caller owns.
const char* AStatus_getMessage(const AStatus* status) {
  return status != nullptr ? status->message.c_str() : "";
}

const char* AStatus_getDescription(const AStatus* status) {
  const std::string text = status != nullptr ? status->description() : "No status";
  // Allocated with malloc to pair with the free in AStatus_deleteDescription; the extra byte holds
  // the terminator, which the memcpy copies too.
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void AStatus_deleteDescription(const char* description) {
  std::free(const_cast<char*>(description));
}

void AStatus_delete(AStatus* status) {
  // Callers may delete whatever they were handed: the shared status survives for its other
  // holders, and deleting null does nothing.
  if (status != binder_host::sharedOkStatus()) delete status;
}
