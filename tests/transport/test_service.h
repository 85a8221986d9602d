// The test service the transport tests talk to across processes, its callback interface, and
// small parcel helpers shared by the helper programs and the tests.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace transport_test {

constexpr char kServiceDescriptor[] = "test.transport.IEchoService";
constexpr char kCallbackDescriptor[] = "test.transport.ICallback";
constexpr char kTokenDescriptor[] = "test.transport.IToken";

// Codes of the service (daemon side).
enum ServiceCode : transaction_code_t {
  kEcho = 1,          // int32, string -> int32, string
  kReturnBinder,      // binder (nullable) -> the same binder, int32 isRemote as seen (-1: null)
  kCallBack,          // callback, int32 depth -> what callback.kOnCall(depth) answered
  kHoldCallback,      // callback -> (held until the callback's process dies)
  kNewToken,          // -> a new token object
  kNewTokenTwice,     // -> one new token, written twice
  kWaitCounts,        // int32 tokens, int32 held -> int32 tokens, int32 held once they match
  kRecord,            // oneway: int32 sequence number [, int32 hold, byte[] padding]; with hold
                      // 1 the call, once recorded, waits for kReleaseRecords before it returns
  kWaitRecords,       // int32 count -> int32 overlaps seen, int32[] records (once count arrived)
  kCallerIdentity,    // -> int32 calling uid, int32 calling pid, int32 own pid
  kBlock,             // callback -> calls callback.kNotifyBlocked, then never answers
  kBigReply,          // int32 size -> byte[size]
  kForwardEcho,       // service binder, int32 -> what that service's kEcho answered
  kTransactionCount,  // -> int32 transactions received so far (this one included)
  kRendezvous,        // int32 n -> int32 1 once n of these calls run at the same time
  kSendOneways,       // callback, int32 n [, int32 padding] -> sends callback.kOnRecord(0..n-1)
                      // oneway, each with `padding` bytes more; int32[] those refused with
                      // STATUS_FAILED_TRANSACTION
  kExit,              // oneway: exit(0)
  kExtraService,      // int32 i -> the service published under the i-th extra instance
  kCheckService,      // string instance -> what the daemon's checkService answers for it
  kCallHeld,          // int32 depth -> what the last held callback's kOnCall(depth) answered
  kUseDescriptor,     // descriptor, string -> writes the string into the descriptor; answers a
                      // pipe's read end holding "from <pid>" (the write end closed)
  kOpenDescriptors,   // -> int32 descriptors the daemon has open
  kCounts,            // -> int32 live tokens, int32 held callbacks, right now
  kOffLoopCalls,      // -> int32 calls that ran on a thread other than the --poll loop's
  kReleaseRecords,    // -> lets every kRecord call that holds return, now and from now on
  // The lazy daemon's (test_lazy_daemon.cpp):
  kTryUnregister,  // -> int32 what AServiceManager_tryUnregister answered; publishes again after
  kPersistOff,     // prints "persist off", then AServiceManager_forceLazyServicesPersist(false)
};

// Codes of the callback (client side).
enum CallbackCode : transaction_code_t {
  kOnCall = 1,     // int32 depth -> int32
  kNotifyBlocked,  // -> nothing
  kOnRecord,       // oneway: int32 sequence number
};

// A local object behind a binder: the binder owns it and deletes it when it dies.
class LocalObject {
 public:
  virtual ~LocalObject() = default;
  virtual binder_status_t onTransact(AIBinder* self, transaction_code_t code, const AParcel* in,
                                     AParcel* out) = 0;
};

const AIBinder_Class* serviceClass();
const AIBinder_Class* callbackClass();
const AIBinder_Class* tokenClass();

// A new binder of `clazz` owning `object`.
ndk::SpAIBinder makeBinder(const AIBinder_Class* clazz, std::unique_ptr<LocalObject> object);

// A two-way (or, with FLAG_ONEWAY, oneway) call on `binder` as an object of `clazz`: `write`
// fills the request after the interface token; the reply lands in *reply.
binder_status_t call(AIBinder* binder, const AIBinder_Class* clazz, transaction_code_t code,
                     const std::function<binder_status_t(AParcel*)>& write,
                     ndk::ScopedAParcel* reply, binder_flags_t flags = 0);

// Two-way kOnCall(value) on `callback`; what it answered lands in *answer.
binder_status_t callOnCall(AIBinder* callback, int32_t value, int32_t* answer);

// A daemon's kCallBack: reads a callback and an int32 from `in`, calls the callback's kOnCall
// with that int32 and writes what it answered to `out`.
binder_status_t callBack(const AParcel* in, AParcel* out);

// The callbacks a daemon holds (strong references), each until its process dies. The daemon's
// `mu` guards the list, so that the daemon can wait on the count together with counts of its
// own; `changed` is notified whenever the list changes.
class HeldCallbacks {
 public:
  HeldCallbacks(std::mutex& mu, std::condition_variable& changed) : mu_(mu), changed_(changed) {}
  HeldCallbacks(const HeldCallbacks&) = delete;
  HeldCallbacks& operator=(const HeldCallbacks&) = delete;

  // A daemon's kHoldCallback: reads a callback from `in` and holds it, linked to its death.
  binder_status_t hold(const AParcel* in);
  // How many are held; the caller holds `mu`.
  int32_t countLocked() const { return static_cast<int32_t>(held_.size()); }
  // The one held last (null when none is).
  ndk::SpAIBinder last() const;

 private:
  struct Entry {
    HeldCallbacks* owner;
    ndk::SpAIBinder callback;
  };
  static void onDied(void* cookie);  // cookie: the callback's Entry
  static AIBinder_DeathRecipient* recipient();
  void drop(const Entry* entry);

  std::mutex& mu_;
  std::condition_variable& changed_;
  std::vector<std::unique_ptr<Entry>> held_;  // guarded by mu_
};

// Service registry and thread pool as the tests use them.
binder_exception_t publishService(AIBinder* binder, const char* instance);
ndk::SpAIBinder checkService(const char* instance);
ndk::SpAIBinder waitForService(const char* instance);
void setMaxThreads(uint32_t count);
void startThreadPool();
[[noreturn]] void joinThreadPool();

binder_status_t readString(const AParcel* parcel, std::string* out);
binder_status_t readInt32Vector(const AParcel* parcel, std::vector<int32_t>* out);
binder_status_t readBytes(const AParcel* parcel, std::vector<int8_t>* out);

// Descriptors this process has open (entries of /proc/self/fd, not counting the one listing).
int openDescriptorCount();
// What `fd` holds up to its end (-1 for a read error).
std::string readAll(int fd);

}  // namespace transport_test
