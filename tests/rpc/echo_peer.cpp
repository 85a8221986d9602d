/*
 * Provides both ends of a small binder test: local objects that answer calls, and helpers that
 * make calls or talk to a raw Unix socket. Each class ties a create, a destroy and a transact
 * function together; what create returns becomes the object's user data, which transact fetches
 * again and destroy frees. The echo object can hand out child objects and call back into an object
 * it is given, so references and parcels cross in both directions. These handlers use the plain C
 * interface, so references and parcels are released by hand on each path.
 */
#include "echo_peer.h"

#include <android/binder_parcel.h>
#include <poll.h>
#include <sys/socket.h>

#include <android/binder_parcel.h>

#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace rpc_test {
namespace {

// Called by AParcel_readString with a length that includes the terminator, or a negative one for a
// null string. Returning false makes the read fail, so a null string ends as an error status
// rather than as an empty string.
bool allocateString(void* data, int32_t length, char** buffer) {
  auto* out = static_cast<std::string*>(data);
  if (length < 0) return false;
  out->resize(static_cast<size_t>(length));
  *buffer = out->data();
  return true;
}

// "abc" arrives with length 4, fills four characters and is cut back to three. The result means
// something only if status is STATUS_OK, so callers check that first.
std::string readString(const AParcel* parcel, binder_status_t* status) {
  std::string value;
  *status = AParcel_readString(parcel, &value, allocateString);
  if (!value.empty()) value.pop_back();  // the allocator's room for the terminator
  return value;
}

struct EchoState {
  std::mutex mutex;
  std::vector<int32_t> recorded;
};

void* createEcho(void*) { return new EchoState(); }
void destroyEcho(void* data) { delete static_cast<EchoState*>(data); }
// Copies the string that args points to, so the caller's own may go away once AIBinder_new
// returns.
void* createChild(void* args) { return new std::string(*static_cast<std::string*>(args)); }
void destroyChild(void* data) { delete static_cast<std::string*>(data); }
void* createNothing(void*) { return nullptr; }
void destroyNothing(void*) {}

binder_status_t transactChild(AIBinder* binder, transaction_code_t code, const AParcel*,
                              AParcel* out) {
  if (code != 1) return STATUS_UNKNOWN_TRANSACTION;
  const std::string& name = *static_cast<std::string*>(AIBinder_getUserData(binder));
  return AParcel_writeString(out, name.data(), static_cast<int32_t>(name.size()));
}

binder_status_t transactCallback(AIBinder*, transaction_code_t code, const AParcel* in,
                                 AParcel* out) {
  if (code != 1) return STATUS_UNKNOWN_TRANSACTION;
  int32_t x = 0;
  if (binder_status_t status = AParcel_readInt32(in, &x); status != STATUS_OK) return status;
  return AParcel_writeInt32(out, 2 * x);
}

binder_status_t transactEcho(AIBinder* binder, transaction_code_t code, const AParcel* in,
                             AParcel* out) {
  auto* state = static_cast<EchoState*>(AIBinder_getUserData(binder));
  binder_status_t status = STATUS_OK;
  switch (code) {
    case kEcho: {
      int32_t x = 0;
      if ((status = AParcel_readInt32(in, &x)) != STATUS_OK) return status;
      // Arguments have to be read in the order they were written, the number before the string. A
      // request of 4 and "hi" is answered with 5 and "echo: hi".
      const std::string s = "echo: " + readString(in, &status);
      if (status != STATUS_OK) return status;
      if ((status = AParcel_writeInt32(out, x + 1)) != STATUS_OK) return status;
      return AParcel_writeString(out, s.data(), static_cast<int32_t>(s.size()));
    }
    case kAdd: {
      int32_t a = 0, b = 0;
      if ((status = AParcel_readInt32(in, &a)) != STATUS_OK ||
          (status = AParcel_readInt32(in, &b)) != STATUS_OK) {
        return status;
      }
      return AParcel_writeInt32(out, a + b);
    }
    case kRecord: {
      int32_t x = 0;
      if ((status = AParcel_readInt32(in, &x)) != STATUS_OK) return status;
      std::lock_guard<std::mutex> lock(state->mutex);
      state->recorded.push_back(x);
      return STATUS_OK;
    }
    case kRecorded: {
      // Held until the array is copied into the parcel, because a kRecord on another thread could
      // make the vector move its buffer.
      std::lock_guard<std::mutex> lock(state->mutex);
      return AParcel_writeInt32Array(out, state->recorded.data(),
                                     static_cast<int32_t>(state->recorded.size()));
    }
    case kNewChild: {
      std::string name = readString(in, &status);
      if (status != STATUS_OK) return status;
      AIBinder* child = AIBinder_new(childClass(), &name);
      status = AParcel_writeStrongBinder(out, child);
      // AIBinder_new gave us one strong reference and the parcel took its own. Dropping ours
      // leaves the child's life to the receiver; keeping it would leak the child.
      AIBinder_decStrong(child);
      return status;
    }
    case kCallBack: {
      AIBinder* callback = nullptr;
      int32_t x = 0;
      if ((status = AParcel_readStrongBinder(in, &callback)) != STATUS_OK) return status;
      // A received binder needs a class before a transaction can be prepared on it. If the number
      // was read but the class does not match, status is still STATUS_OK, hence the choice of
      // STATUS_BAD_TYPE below.
      if ((status = AParcel_readInt32(in, &x)) != STATUS_OK ||
          !AIBinder_associateClass(callback, callbackClass())) {
        AIBinder_decStrong(callback);
        return status != STATUS_OK ? status : STATUS_BAD_TYPE;
      }
      AParcel* request = nullptr;
      AParcel* reply = nullptr;
      int32_t answer = 0;
      // Stops at the first step that fails. AIBinder_transact takes the request over and sets the
      // pointer to null, so the deletes below free it only if the chain broke off earlier;
      // deleting null does nothing.
      if ((status = AIBinder_prepareTransaction(callback, &request)) == STATUS_OK &&
          (status = AParcel_writeInt32(request, x)) == STATUS_OK &&
          (status = AIBinder_transact(callback, 1, &request, &reply, 0)) == STATUS_OK) {
        status = AParcel_readInt32(reply, &answer);
      }
      AParcel_delete(request);
      AParcel_delete(reply);
      // Released before the answer, so that its decrement goes first.
      AIBinder_decStrong(callback);
      if (status != STATUS_OK) return status;
      return AParcel_writeInt32(out, answer);
    }
    case kReadFd: {
      int fd = -1;
      if ((status = AParcel_readParcelFileDescriptor(in, &fd)) != STATUS_OK) return status;
      char buffer[256];
      // A single read, so at most 256 bytes come back, and end of file gives an empty string. The
      // descriptor belongs to this call once it is read from the parcel, so it is closed before
      // the result is judged.
      const ssize_t got = fd >= 0 ? ::read(fd, buffer, sizeof(buffer)) : -1;
      if (fd >= 0) ::close(fd);
      if (got < 0) return STATUS_BAD_VALUE;
      return AParcel_writeString(out, buffer, static_cast<int32_t>(got));
    }
    default:
      return STATUS_UNKNOWN_TRANSACTION;
  }
}

}  // namespace

// Defined once, on first use: binder tells classes apart by this pointer as well, so a second
// definition with the same descriptor would not count as the same class.
const AIBinder_Class* echoPeerClass() {
  static const AIBinder_Class* clazz =
      AIBinder_Class_define("rpcpeer.IEchoPeer", createEcho, destroyEcho, transactEcho);
  return clazz;
}

const AIBinder_Class* childClass() {
  static const AIBinder_Class* clazz =
      AIBinder_Class_define("rpcpeer.IChild", createChild, destroyChild, transactChild);
  return clazz;
}

const AIBinder_Class* callbackClass() {
  static const AIBinder_Class* clazz =
      AIBinder_Class_define("rpcpeer.ICallback", createNothing, destroyNothing, transactCallback);
  return clazz;
}

// The caller owns the one strong reference returned and must release it with AIBinder_decStrong.
AIBinder* newEchoPeer() { return AIBinder_new(echoPeerClass(), nullptr); }
AIBinder* newDoublingCallback() { return AIBinder_new(callbackClass(), nullptr); }

// The request is not deleted here because AIBinder_transact consumes it even when it fails. read
// may be empty; it runs only on success, and its parcel is gone when call() returns, so it must
// copy out what it needs.
binder_status_t call(AIBinder* binder, transaction_code_t code,
                     const std::function<void(AParcel*)>& write,
                     const std::function<void(const AParcel*)>& read, binder_flags_t flags) {
  AParcel* request = nullptr;
  AParcel* reply = nullptr;
  binder_status_t status = AIBinder_prepareTransaction(binder, &request);
  if (status != STATUS_OK) return status;
  write(request);
  status = AIBinder_transact(binder, code, &request, &reply, flags);
  if (status == STATUS_OK && read) read(reply);
  AParcel_delete(reply);
  return status;
}

// Returns fewer bytes when the peer closes, an error occurs or nothing arrives for ten seconds, so
// callers check the size. The limit applies to each wait, not to the whole: asked for 8, it may
// take 3 and then 5, or return just 3 if the peer then closes.
std::vector<uint8_t> receiveExactly(int fd, size_t size) {
  std::vector<uint8_t> out(size);
  size_t have = 0;
  while (have < size) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) break;
    const ssize_t got = ::recv(fd, out.data() + have, size - have, 0);
    if (got <= 0) break;
    have += static_cast<size_t>(got);
  }
  out.resize(have);
  return out;
}

// path must point to a std::string. The caller owns the descriptor returned; -1 means the
// connection failed.
int connectToUnixPath(void* path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the field holds, so the zeroed address keeps its terminator.
  std::strncpy(address.sun_path, static_cast<std::string*>(path)->c_str(),
               sizeof(address.sun_path) - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace rpc_test
