#include "served.h"

namespace zeldd::detail {

namespace {

// The request's bytes from its position on, binders and descriptors too.
binder_status_t copyRequest(const AParcel* in, AParcel* request) {
  const int32_t start = AParcel_getDataPosition(in);
  return AParcel_appendFrom(in, request, start, AParcel_getDataSize(in) - start);
}

}  // namespace

// A method's arguments and reply are read and written again with the library's codec rather
// than copied as bytes: a call over RPC binder lays its binders out otherwise than the local call
// to `inner` does, and no copy of bytes bridges the two.
binder_status_t forwardCall(AIBinder* inner, const catalog::Method* method, transaction_code_t code,
                            binder_flags_t flags, const AParcel* in, AParcel* out) {
  if (inner == nullptr) return STATUS_NO_MEMORY;
  AParcel* request = nullptr;
  binder_status_t status = AIBinder_prepareTransaction(inner, &request);
  if (status != STATUS_OK) return status;
  ndk::ScopedAParcel requestHolder(request);
  if (method == nullptr) {
    status = copyRequest(in, request);  // meta transactions and unknown codes carry no binder
  } else {
    std::vector<catalog::Value> arguments;
    status = method->readArguments(in, &arguments);
    if (status == STATUS_OK) status = method->writeArguments(request, arguments);
  }
  if (status != STATUS_OK) return status;
  AParcel* reply = nullptr;
  request = requestHolder.release();
  status = AIBinder_transact(inner, code, &request, &reply, flags);
  if (status != STATUS_OK) return status;
  ndk::ScopedAParcel replyHolder(reply);
  if (method == nullptr) return AParcel_appendFrom(reply, out, 0, AParcel_getDataSize(reply));
  if (method->oneway) return STATUS_OK;
  ndk::ScopedAStatus answered;
  catalog::Value result;
  status = method->readReply(reply, &answered, &result);
  if (status == STATUS_OK) status = AParcel_writeStatusHeader(out, answered.get());
  if (status == STATUS_OK && answered.isOk() && method->result != nullptr) {
    status = method->result->write(out, result);
  }
  return status;
}

}  // namespace zeldd::detail
