// Feeds arbitrary requests to the stub of every interface of the package, the way a hostile peer
// could: the first byte picks the interface (in the catalog's order), the second the code, the rest
// follows the interface token. Every request must be answered or refused without touching memory it
// does not own. The tools' decoders run over the same bytes.
#include "all_interfaces.h"
#include "fuzz_inputs.h"

#include <zeld/catalog.h>

#include <android/binder_auto_utils.h>
#include <android/binder_stability.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace catalog = aidl::vendor::tavlo::hardware::zeld::catalog;

void deliver(const ndk::SpAIBinder& binder, transaction_code_t code, const uint8_t* data,
             size_t size) {
  ndk::ScopedAParcel request;
  if (AIBinder_prepareTransaction(binder.get(), request.getR()) != STATUS_OK) return;
  const ndk::ScopedAParcel arguments = zeld_fuzz::parcelOf(data, size);
  if (size > 0) {
    AParcel_appendFrom(arguments.get(), request.get(), 0, AParcel_getDataSize(arguments.get()));
  }
  ndk::ScopedAParcel reply;
  AIBinder_transact(binder.get(), code, request.getR(), reply.getR(), FLAG_PRIVATE_VENDOR);
}

void decode(const char* descriptor, transaction_code_t code, const uint8_t* data, size_t size) {
  const catalog::Interface* entry = catalog::findInterface(descriptor);
  const catalog::Method* method = entry != nullptr ? entry->method(code) : nullptr;
  if (method == nullptr) return;
  const ndk::ScopedAParcel parcel = zeld_fuzz::parcelOf(data, size);
  std::vector<std::string> texts;
  (void)method->decodeArguments(parcel.get(), &texts);
  AParcel_setDataPosition(parcel.get(), 0);
  std::vector<catalog::Value> values;
  (void)method->readArguments(parcel.get(), &values);
  AParcel_setDataPosition(parcel.get(), 0);
  std::string status, result;
  (void)method->decodeReply(parcel.get(), &status, &result);
}

template <typename Interface>
void fuzzOne(transaction_code_t code, const uint8_t* data, size_t size) {
  // A fresh object per input, so that its call log does not grow across runs.
  const auto object = ndk::SharedRefBase::make<typename Interface::Local>();
  deliver(object->asBinder(), code, data, size);
  decode(Interface::I::descriptor, code, data, size);
}

template <typename List>
struct Dispatch;
template <typename... Interfaces>
struct Dispatch<::testing::Types<Interfaces...>> {
  static void run(const std::string& descriptor, transaction_code_t code, const uint8_t* data,
                  size_t size) {
    ((descriptor == Interfaces::I::descriptor ? fuzzOne<Interfaces>(code, data, size) : void()),
     ...);
  }
};
using AllDispatch = Dispatch<zeld_test::AllInterfaces>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto& interfaces = catalog::interfaces();
  AllDispatch::run(interfaces[data[0] % interfaces.size()].descriptor, zeld_fuzz::codeFor(data[1]),
                   data + 2, size - 2);
  return 0;
}
