#include "support.h"

#include <android/binder_stability.h>

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace zeld_test {

Bytes bytesOf(const AParcel* parcel) {
  Bytes bytes(static_cast<size_t>(AParcel_getDataSize(parcel)));
  if (!bytes.empty() && AParcel_marshal(parcel, bytes.data(), 0, bytes.size()) != STATUS_OK)
    return {};
  return bytes;
}

ndk::ScopedAParcel parcelOf(const Bytes& bytes) {
  ndk::ScopedAParcel parcel(AParcel_create());
  AParcel_unmarshal(parcel.get(), bytes.data(), bytes.size());
  AParcel_setDataPosition(parcel.get(), 0);
  return parcel;
}

Bytes words(std::initializer_list<int32_t> values) {
  Bytes out;
  for (int32_t v : values) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

int32_t wordAt(const Bytes& bytes, size_t offset) {
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + offset, sizeof(v));
  return v;
}

// ---------------------------------------------------------------------------------------------

namespace {
std::mutex gWiretapMutex;
std::vector<SentTransaction>* gWiretap = nullptr;
std::vector<SentTransaction> gWiretapStore;
}  // namespace

Wiretap::Wiretap() {
  std::lock_guard<std::mutex> lock(gWiretapMutex);
  gWiretapStore.clear();
  gWiretap = &gWiretapStore;
}
Wiretap::~Wiretap() {
  std::lock_guard<std::mutex> lock(gWiretapMutex);
  gWiretap = nullptr;
}
const std::vector<SentTransaction>& Wiretap::sent() const { return gWiretapStore; }
void Wiretap::clear() {
  std::lock_guard<std::mutex> lock(gWiretapMutex);
  gWiretapStore.clear();
}

// ---------------------------------------------------------------------------------------------

size_t tokenSizeOf(AIBinder* binder) {
  ndk::ScopedAParcel request;
  const binder_status_t status = AIBinder_prepareTransaction(binder, request.getR());
  EXPECT_EQ(status, STATUS_OK);
  if (status != STATUS_OK) return 0;
  return static_cast<size_t>(AParcel_getDataSize(request.get()));
}

Bytes requestSentBy(const std::function<void()>& send) {
  Wiretap tap;
  send();
  EXPECT_EQ(tap.sent().size(), 1u);
  return tap.sent().empty() ? Bytes() : tap.sent()[0].request;
}

Bytes argumentsOf(AIBinder* binder, const Bytes& request) {
  const size_t token = tokenSizeOf(binder);
  EXPECT_GE(request.size(), token);
  if (request.size() < token) return {};
  return Bytes(request.begin() + static_cast<long>(token), request.end());
}

Bytes argumentsSentBy(AIBinder* binder, const std::function<void()>& send) {
  return argumentsOf(binder, requestSentBy(send));
}

binder_status_t deliver(AIBinder* binder, transaction_code_t code, const Bytes& arguments,
                        Bytes* replyBytes) {
  ndk::ScopedAParcel request;
  binder_status_t status = AIBinder_prepareTransaction(binder, request.getR());
  if (status != STATUS_OK) return status;
  for (size_t offset = 0; offset + 4 <= arguments.size(); offset += 4)
    AParcel_writeInt32(request.get(), wordAt(arguments, offset));
  ndk::ScopedAParcel reply;
  status = AIBinder_transact(binder, code, request.getR(), reply.getR(), FLAG_PRIVATE_VENDOR);
  if (replyBytes != nullptr && reply.get() != nullptr) *replyBytes = bytesOf(reply.get());
  return status;
}

// ---------------------------------------------------------------------------------------------

namespace {
std::map<std::string, AIBinder_Class*>& scriptedClasses() {
  static std::map<std::string, AIBinder_Class*> classes;
  return classes;
}
void* keepArgs(void* args) { return args; }
void dropNothing(void*) {}
}  // namespace

ScriptedPeer::ScriptedPeer(const char* descriptor, Handler handler) : handler_(std::move(handler)) {
  AIBinder_Class*& clazz = scriptedClasses()[descriptor];
  if (clazz == nullptr) clazz = AIBinder_Class_define(descriptor, keepArgs, dropNothing, dispatch);
  binder_.set(AIBinder_new(clazz, this));
}

ScriptedPeer::~ScriptedPeer() = default;

binder_status_t ScriptedPeer::dispatch(AIBinder* binder, transaction_code_t code, const AParcel* in,
                                       AParcel* out) {
  auto* self = static_cast<ScriptedPeer*>(AIBinder_getUserData(binder));
  self->received_.push_back(code);
  return self->handler_(code, in, out);
}

binder_status_t replyOk(AParcel* out, const std::function<binder_status_t(AParcel*)>& write) {
  ndk::ScopedAStatus ok = ndk::ScopedAStatus::ok();
  binder_status_t status = AParcel_writeStatusHeader(out, ok.get());
  if (status != STATUS_OK || !write) return status;
  return write(out);
}

}  // namespace zeld_test

// The wiretap: this executable's AIBinder_transact comes first in symbol lookup, so the
// library's calls pass through here on their way to the platform's.
extern "C" binder_status_t AIBinder_transact(AIBinder* binder, transaction_code_t code,
                                             AParcel** in, AParcel** out, binder_flags_t flags) {
  using Transact =
      binder_status_t (*)(AIBinder*, transaction_code_t, AParcel**, AParcel**, binder_flags_t);
  static const Transact real = reinterpret_cast<Transact>(dlsym(RTLD_NEXT, "AIBinder_transact"));
  {
    std::lock_guard<std::mutex> lock(zeld_test::gWiretapMutex);
    if (zeld_test::gWiretap != nullptr) {
      zeld_test::SentTransaction sent{code, flags, {}};
      if (in != nullptr && *in != nullptr) sent.request = zeld_test::bytesOf(*in);
      zeld_test::gWiretap->push_back(std::move(sent));
    }
  }
  return real(binder, code, in, out, flags);
}
