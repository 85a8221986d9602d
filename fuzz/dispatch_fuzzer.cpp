// Feeds arbitrary requests to the stubs of the root interfaces, the way a hostile peer could:
// the first byte picks the interface and the code, the rest follows the interface token. Every
// request must be answered or refused without touching memory it does not own.
#include "recording_impls.h"

#include <zeld/catalog.h>

#include <android/binder_auto_utils.h>
#include <android/binder_stability.h>

#include <cstddef>
#include <cstdint>

namespace {

using zeld_test::RecordingLbs;
using zeld_test::RecordingLbsCallback;

binder_status_t deliver(const ndk::SpAIBinder& binder, transaction_code_t code, const uint8_t* data,
                        size_t size) {
  ndk::ScopedAParcel request;
  if (AIBinder_prepareTransaction(binder.get(), request.getR()) != STATUS_OK)
    return STATUS_UNKNOWN_ERROR;
  ndk::ScopedAParcel arguments(AParcel_create());
  if (size > 0 && AParcel_unmarshal(arguments.get(), data, size) == STATUS_OK) {
    AParcel_appendFrom(arguments.get(), request.get(), 0, static_cast<int32_t>(size));
  }
  ndk::ScopedAParcel reply;
  return AIBinder_transact(binder.get(), code, request.getR(), reply.getR(), FLAG_PRIVATE_VENDOR);
}

// Also runs the tools' decoder over the same bytes.
void decode(const char* interface, transaction_code_t code, const uint8_t* data, size_t size) {
  const auto* entry = aidl::vendor::tavlo::hardware::zeld::catalog::findInterface(interface);
  const auto* method = entry != nullptr ? entry->method(code) : nullptr;
  if (method == nullptr) return;
  ndk::ScopedAParcel parcel(AParcel_create());
  if (size > 0 && AParcel_unmarshal(parcel.get(), data, size) != STATUS_OK) return;
  AParcel_setDataPosition(parcel.get(), 0);
  std::vector<std::string> values;
  (void)method->decodeArguments(parcel.get(), &values);
  AParcel_setDataPosition(parcel.get(), 0);
  std::string status, result;
  (void)method->decodeReply(parcel.get(), &status, &result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Fresh objects per input, so that their call logs do not grow across runs.
  const auto lbs = ndk::SharedRefBase::make<RecordingLbs>();
  const auto callback = ndk::SharedRefBase::make<RecordingLbsCallback>();
  const ndk::SpAIBinder lbsBinder = lbs->asBinder();
  const ndk::SpAIBinder callbackBinder = callback->asBinder();
  const bool toCallback = (data[0] & 0x80) != 0;
  const transaction_code_t code = data[0] & 0x3f;  // 0..63: the tables, their neighbours and none
  if (toCallback) {
    deliver(callbackBinder, code, data + 1, size - 1);
    decode("IZeldLbsCallback", code, data + 1, size - 1);
  } else {
    deliver(lbsBinder, code, data + 1, size - 1);
    decode("IZeldLbs", code, data + 1, size - 1);
  }
  return 0;
}
