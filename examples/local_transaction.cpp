// Defines a binder class, makes a local binder of it, sends it one transaction and prints the
// reply: the shape every proxy/stub pair of the interface library follows.

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <android/binder_stability.h>
#include <android/binder_status.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kDescriptor = "example.IGreeter";
constexpr transaction_code_t kGreet = FIRST_CALL_TRANSACTION;

bool allocateString(void* data, int32_t length, char** buffer) {
  auto* text = static_cast<std::string*>(data);
  if (length < 0) return false;  // a null string is refused
  text->resize(static_cast<size_t>(length));
  *buffer = text->data();
  return true;
}

binder_status_t readString(const AParcel* parcel, std::string* out) {
  binder_status_t status = AParcel_readString(parcel, out, allocateString);
  if (status == STATUS_OK && !out->empty()) out->pop_back();  // the terminating NUL
  return status;
}

binder_status_t writeString(AParcel* parcel, const std::string& text) {
  return AParcel_writeString(parcel, text.data(), static_cast<int32_t>(text.size()));
}

// The "stub": reads the name, replies with an ok status header and a greeting.
binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel* in, AParcel* out) {
  if (code != kGreet) return STATUS_UNKNOWN_TRANSACTION;
  std::string name;
  if (binder_status_t status = readString(in, &name); status != STATUS_OK) return status;
  ndk::ScopedAStatus ok = ndk::ScopedAStatus::ok();
  if (binder_status_t status = AParcel_writeStatusHeader(out, ok.get()); status != STATUS_OK) {
    return status;
  }
  return writeString(out, "hello, " + name + " (from " + kDescriptor + ")");
}

void* onCreate(void* args) { return args; }
void onDestroy(void*) {}

}  // namespace

int main() {
  AIBinder_Class* clazz = AIBinder_Class_define(kDescriptor, onCreate, onDestroy, onTransact);
  ndk::SpAIBinder binder(AIBinder_new(clazz, nullptr));

  // The "proxy": token + argument, transact, status header + result.
  ndk::ScopedAParcel request;
  if (AIBinder_prepareTransaction(binder.get(), request.getR()) != STATUS_OK) return 1;
  if (writeString(request.get(), "zeld") != STATUS_OK) return 1;

  AParcel* requestRaw = request.release();
  ndk::ScopedAParcel reply;
  binder_status_t status =
      AIBinder_transact(binder.get(), kGreet, &requestRaw, reply.getR(), FLAG_PRIVATE_VENDOR);
  if (status != STATUS_OK) {
    std::fprintf(stderr, "transaction failed: %d\n", status);
    return 1;
  }

  ndk::ScopedAStatus result;
  std::string greeting;
  if (AParcel_readStatusHeader(reply.get(), result.getR()) != STATUS_OK || !result.isOk() ||
      readString(reply.get(), &greeting) != STATUS_OK) {
    std::fprintf(stderr, "bad reply: %s\n", result.getDescription().c_str());
    return 1;
  }
  std::printf("request: code %u, %d-byte reply\n", kGreet, AParcel_getDataSize(reply.get()));
  std::printf("reply: %s\n", greeting.c_str());
  return 0;
}
