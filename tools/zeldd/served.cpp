#include "served.h"

namespace zeldd::detail {

binder_status_t forwardCall(AIBinder* inner, transaction_code_t code, binder_flags_t flags,
                            const AParcel* in, AParcel* out) {
  if (inner == nullptr) return STATUS_NO_MEMORY;
  AParcel* request = nullptr;
  binder_status_t status = AIBinder_prepareTransaction(inner, &request);
  if (status != STATUS_OK) return status;
  ndk::ScopedAParcel requestHolder(request);
  // The request as it came, from just after its interface token, binders and descriptors too.
  const int32_t start = AParcel_getDataPosition(in);
  status = AParcel_appendFrom(in, request, start, AParcel_getDataSize(in) - start);
  if (status != STATUS_OK) return status;
  AParcel* reply = nullptr;
  request = requestHolder.release();
  status = AIBinder_transact(inner, code, &request, &reply, flags);
  if (status != STATUS_OK) return status;
  ndk::ScopedAParcel replyHolder(reply);
  return AParcel_appendFrom(reply, out, 0, AParcel_getDataSize(reply));
}

}  // namespace zeldd::detail
