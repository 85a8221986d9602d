/*
 * Wraps the NDK binder calls the transport tests share, for both ends of a call. A LocalObject
 * travels through makeBinder into a binder as its user data, and the three class callbacks lead
 * each incoming transaction back to it. Outgoing calls go through call(), which callOnCall and,
 * through it, callBack build on. HeldCallbacks pairs its list with death notifications: hold()
 * adds an entry, and a death or a failed link leads to drop(). The parcel readers hand the NDK an
 * allocator that sizes the caller's container.
 */
#include "test_service.h"

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>

namespace transport_test {
namespace {

// The args are the LocalObject* that makeBinder gave to AIBinder_new; returning them unchanged
// makes that pointer the binder's user data, which onTransact and onDestroy cast back to the same
// type.
void* onCreate(void* args) { return args; }
void onDestroy(void* user_data) { delete static_cast<LocalObject*>(user_data); }
binder_status_t onTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                           AParcel* out) {
  return static_cast<LocalObject*>(AIBinder_getUserData(binder))->onTransact(binder, code, in, out);
}

const AIBinder_Class* define(const char* descriptor) {
  return AIBinder_Class_define(descriptor, onCreate, onDestroy, onTransact);
}

}  // namespace

const AIBinder_Class* serviceClass() {
  // The static is initialised once, even with several threads calling, so every caller in the
  // process shares one class pointer per descriptor.
  static const AIBinder_Class* clazz = define(kServiceDescriptor);
  return clazz;
}

const AIBinder_Class* callbackClass() {
  static const AIBinder_Class* clazz = define(kCallbackDescriptor);
  return clazz;
}

const AIBinder_Class* tokenClass() {
  static const AIBinder_Class* clazz = define(kTokenDescriptor);
  return clazz;
}

ndk::SpAIBinder makeBinder(const AIBinder_Class* clazz, std::unique_ptr<LocalObject> object) {
  // release() hands the object to the binder, whose onDestroy deletes it; SpAIBinder adopts the
  // reference AIBinder_new returns.
  return ndk::SpAIBinder(AIBinder_new(clazz, object.release()));
}

binder_status_t call(AIBinder* binder, const AIBinder_Class* clazz, transaction_code_t code,
                     const std::function<binder_status_t(AParcel*)>& write,
                     ndk::ScopedAParcel* reply, binder_flags_t flags) {
  // The class must be set before the transaction is prepared, because the interface token written
  // into the request comes from it.
  if (!AIBinder_associateClass(binder, clazz)) return STATUS_BAD_TYPE;
  AParcel* in = nullptr;
  if (binder_status_t status = AIBinder_prepareTransaction(binder, &in); status != STATUS_OK) {
    return status;
  }
  // An empty `write` sends a request with no arguments.
  if (write) {
    if (binder_status_t status = write(in); status != STATUS_OK) {
      // Until AIBinder_transact takes the request over, this function owns it and has to free it
      // on an early return.
      AParcel_delete(in);
      return status;
    }
  }
  AParcel* out = nullptr;
  const binder_status_t status = AIBinder_transact(binder, code, &in, &out, flags);
  // Done whatever the status, so the caller's reply owns the parcel if there is one; `reply` must
  // therefore be non-null even for a oneway call.
  reply->set(out);
  return status;
}

binder_status_t callOnCall(AIBinder* callback, int32_t value, int32_t* answer) {
  ndk::ScopedAParcel reply;
  const binder_status_t s = call(
      callback, callbackClass(), kOnCall, [&](AParcel* p) { return AParcel_writeInt32(p, value); },
      &reply);
  if (s != STATUS_OK) return s;
  return AParcel_readInt32(reply.get(), answer);
}

binder_status_t callBack(const AParcel* in, AParcel* out) {
  ndk::SpAIBinder callback;
  int32_t value = 0;
  if (binder_status_t s = AParcel_readStrongBinder(in, callback.getR()); s != STATUS_OK) return s;
  if (binder_status_t s = AParcel_readInt32(in, &value); s != STATUS_OK) return s;
  // A null binder can be read without an error, so it is checked separately before the call.
  if (callback.get() == nullptr) return STATUS_UNEXPECTED_NULL;
  int32_t answer = 0;
  if (binder_status_t s = callOnCall(callback.get(), value, &answer); s != STATUS_OK) return s;
  return AParcel_writeInt32(out, answer);
}

binder_status_t HeldCallbacks::hold(const AParcel* in) {
  ndk::SpAIBinder callback;
  if (binder_status_t s = AParcel_readStrongBinder(in, callback.getR()); s != STATUS_OK) return s;
  if (callback.get() == nullptr) return STATUS_UNEXPECTED_NULL;
  // Each entry has its own heap allocation, so its address stays valid as a death cookie while the
  // vector grows or shifts.
  auto entry = std::make_unique<Entry>(Entry{this, std::move(callback)});
  Entry* const linked = entry.get();
  {
    // The entry is listed before it is linked, so a death announced at once already finds it in
    // drop().
    std::lock_guard<std::mutex> lock(mu_);
    held_.push_back(std::move(entry));
  }
  // Until its death is announced (once) or the link fails, nothing else drops the entry.
  if (AIBinder_linkToDeath(linked->callback.get(), recipient(), linked) != STATUS_OK) {
    // With no link there would be no death notice to remove the entry; hold() still answers
    // STATUS_OK in this case.
    drop(linked);
  }
  changed_.notify_all();
  return STATUS_OK;
}

ndk::SpAIBinder HeldCallbacks::last() const {
  std::lock_guard<std::mutex> lock(mu_);
  // The copy takes its own strong reference under the lock, so the result stays usable if the
  // entry is dropped right after.
  return held_.empty() ? ndk::SpAIBinder() : held_.back()->callback;
}

void HeldCallbacks::onDied(void* cookie) {
  const auto* entry = static_cast<const Entry*>(cookie);
  entry->owner->drop(entry);
}

AIBinder_DeathRecipient* HeldCallbacks::recipient() {
  // One recipient serves all HeldCallbacks objects, since the cookie's `owner` tells which list an
  // entry belongs to.
  static AIBinder_DeathRecipient* recipient = AIBinder_DeathRecipient_new(onDied);
  return recipient;
}

void HeldCallbacks::drop(const Entry* entry) {
  std::unique_ptr<Entry> dropped;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Matches by address, so the same callback held twice gives two entries that are dropped
    // separately.
    auto at = std::find_if(held_.begin(), held_.end(),
                           [&](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
    if (at != held_.end()) {
      // Moved out before the erase, which then destroys only an empty pointer while the lock is
      // held.
      dropped = std::move(*at);
      held_.erase(at);
    }
  }
  dropped.reset();  // the callback's reference goes outside the lock
  changed_.notify_all();
}

binder_exception_t publishService(AIBinder* binder, const char* instance) {
  return AServiceManager_addService(binder, instance);
}

ndk::SpAIBinder checkService(const char* instance) {
  return ndk::SpAIBinder(AServiceManager_checkService(instance));
}

ndk::SpAIBinder waitForService(const char* instance) {
  return ndk::SpAIBinder(AServiceManager_waitForService(instance));
}

void setMaxThreads(uint32_t count) { ABinderProcess_setThreadPoolMaxThreadCount(count); }
void startThreadPool() { ABinderProcess_startThreadPool(); }
void joinThreadPool() {
  ABinderProcess_joinThreadPool();
  __builtin_unreachable();
}

binder_status_t readString(const AParcel* parcel, std::string* out) {
  auto allocate = [](void* data, int32_t length, char** buffer) {
    // A null string comes with a negative length; refusing it makes the read fail instead of
    // yielding an empty string.
    if (length < 0) return false;
    auto* s = static_cast<std::string*>(data);
    // For "abc" the length is 4: the string grows to 4 characters, the NDK fills them, and the
    // trailing NUL is popped below to leave 3.
    s->resize(static_cast<size_t>(length));
    *buffer = s->data();
    return true;
  };
  binder_status_t status = AParcel_readString(parcel, out, allocate);
  // The allocator is asked for the length with room for the terminator.
  if (status == STATUS_OK && !out->empty() && out->back() == '\0') out->pop_back();
  return status;
}

binder_status_t readInt32Vector(const AParcel* parcel, std::vector<int32_t>* out) {
  auto allocate = [](void* data, int32_t length, int32_t** buffer) {
    if (length < 0) return false;
    auto* v = static_cast<std::vector<int32_t>*>(data);
    // Here the length is the plain element count, so nothing is trimmed afterwards; 0 leaves an
    // empty vector.
    v->resize(static_cast<size_t>(length));
    *buffer = v->data();
    return true;
  };
  return AParcel_readInt32Array(parcel, out, allocate);
}

binder_status_t readBytes(const AParcel* parcel, std::vector<int8_t>* out) {
  auto allocate = [](void* data, int32_t length, int8_t** buffer) {
    if (length < 0) return false;
    auto* v = static_cast<std::vector<int8_t>*>(data);
    v->resize(static_cast<size_t>(length));
    *buffer = v->data();
    return true;
  };
  return AParcel_readByteArray(parcel, out, allocate);
}

int openDescriptorCount() {
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    // Skips "." and "..", leaving the numeric entries.
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(dir);
  // With 0, 1 and 2 open, the listing also shows the directory's own descriptor: 4 entries
  // counted, 3 returned.
  return count - 1;  // the listing's own
}

std::string readAll(int fd) {
  std::string text;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // On a pipe, the end comes only when all write ends are closed, so this blocks until then;
    // `fd` stays open for the caller.
    if (n == 0) return text;
    if (n < 0) return "-1";
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace transport_test
