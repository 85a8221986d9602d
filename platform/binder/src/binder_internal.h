// Internals of the host binder stand-in: binder classes, the AIBinder object model, weak
// references, calling identity and death bookkeeping.
//
// This header is the seam between the in-process core (local binders, parcels, classes) and the
// cross-process transport (proxies of remote objects). Both sides derive from AIBinder:
//
//   LocalBinder   (binder.cpp)           an object of this process, made by AIBinder_new
//   ProxyBinder   (proxy.h, not here)    a proxy of an object in another process, reached over
//                                        a channel that the host transport or an RPC session
//                                        supplies
//
// Lifetime: an AIBinder is created with one strong reference held by its creator. When the last
// strong reference goes, weak references stop promoting first, then the object is deleted (for a
// LocalBinder: its class's destruction callback runs with the user data, exactly once). The
// weak control block lives apart from the object, as long as any weak reference to it does.
#pragma once

#include <android/binder_ibinder.h>
#include <android/binder_shell.h>
#include <android/binder_stability.h>
#include <android/binder_status.h>

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "thread_annotations.h"

// -------------------------------------------------------------------------------------------------
// Classes

// A binder class. Immutable once defined, except for the two optional callbacks that may be set
// later; never freed.
struct AIBinder_Class {
  AIBinder_Class(const char* descriptor, AIBinder_Class_onCreate onCreate,
                 AIBinder_Class_onDestroy onDestroy, AIBinder_Class_onTransact onTransact)
      : descriptor(descriptor), onCreate(onCreate), onDestroy(onDestroy), onTransact(onTransact) {}

  const std::string descriptor;
  const AIBinder_Class_onCreate onCreate;    // may be null: the user data is then null
  const AIBinder_Class_onDestroy onDestroy;  // may be null
  const AIBinder_Class_onTransact onTransact;
  std::atomic<AIBinder_onDump> onDump{nullptr};
  std::atomic<AIBinder_handleShellCommand> handleShellCommand{nullptr};
  // Requests carry the interface token (AIBinder_Class_disableInterfaceTokenHeader clears it).
  std::atomic<bool> writesInterfaceToken{true};
};

namespace binder_host {

// Four characters packed into a big-endian word, as the platform names its special codes.
constexpr uint32_t packChars(char c1, char c2, char c3, char c4) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(c1)) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c2)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c3)) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(c4));
}

// Transaction codes every binder answers, outside FIRST_CALL_TRANSACTION..LAST_CALL_TRANSACTION.
constexpr transaction_code_t kPingTransaction = packChars('_', 'P', 'N', 'G');
constexpr transaction_code_t kDumpTransaction = packChars('_', 'D', 'M', 'P');
constexpr transaction_code_t kShellCommandTransaction = packChars('_', 'C', 'M', 'D');
// Answered with the descriptor as a string in the reply.
constexpr transaction_code_t kInterfaceTransaction = packChars('_', 'N', 'T', 'F');
// Answered with the binder's extension (a strong binder, null when none) in the reply.
constexpr transaction_code_t kExtensionTransaction = packChars('_', 'E', 'X', 'T');

[[nodiscard]] constexpr bool isUserTransaction(transaction_code_t code) {
  return code >= FIRST_CALL_TRANSACTION && code <= LAST_CALL_TRANSACTION;
}

// Flags AIBinder_transact accepts.
constexpr binder_flags_t kAllowedTransactionFlags =
    static_cast<binder_flags_t>(FLAG_ONEWAY | FLAG_CLEAR_BUF) | FLAG_PRIVATE_VENDOR;

// Stability levels (also the int32 stability word of a binder slot in a parcel).
constexpr int32_t kStabilityUndeclared = 0;
constexpr int32_t kStabilityVendor = 0x03;
constexpr int32_t kStabilitySystem = 0x0c;
constexpr int32_t kStabilityVintf = 0x3f;
// Code built against this stand-in is vendor code.
constexpr int32_t kStabilityLocal = kStabilityVendor;

// Whether a user transaction with `flags` may be made on a binder of `stability`, by the
// platform's rule (its proxies check it before sending): the call's context requires a level,
// and the binder's level must contain every bit of it. A call carrying FLAG_PRIVATE_VENDOR comes
// from vendor code and requires vendor: vendor and vintf binders take it, system (and
// undeclared) ones do not. A call without the flag is checked against nothing here: on a device
// it requires the caller's own partition's level, and host code belongs to none (its tools
// call system and vendor peers alike).
[[nodiscard]] constexpr bool stabilityAllows(int32_t stability, binder_flags_t flags) {
  return (flags & FLAG_PRIVATE_VENDOR) == 0 || (stability & kStabilityVendor) == kStabilityVendor;
}
// As a device names a level in its messages: "vendor stability", "system stability", ...
[[nodiscard]] const char* stabilityName(int32_t stability);

// How a parcel lays out binder objects, descriptors and the interface token: for the host
// transport (parcel_internal.h), or for an RPC binder session (rpc/rpc_wire.h).
enum class WireFormat { kHost, kRpc };

// -------------------------------------------------------------------------------------------------
// References

// The part of a binder that outlives it while weak references exist. `binder` is cleared (under
// `mutex`) before the binder is deleted. A leaf lock: only the binder's count is touched under it.
struct WeakControl {
  explicit WeakControl(AIBinder* binder) : binder(binder) {}
  binder_base::Mutex mutex;
  AIBinder* binder GUARDED_BY(mutex);
};

// Owner of one strong reference to a binder (or of none).
class StrongBinder {
 public:
  StrongBinder() = default;
  // Takes over a reference the caller already holds.
  static StrongBinder adopt(AIBinder* binder) { return StrongBinder(binder); }
  // Adds a new reference.
  static StrongBinder retain(AIBinder* binder);

  StrongBinder(const StrongBinder& other) : StrongBinder(retain(other.binder_)) {}
  StrongBinder(StrongBinder&& other) noexcept : binder_(other.release()) {}
  StrongBinder& operator=(StrongBinder other) noexcept {
    std::swap(binder_, other.binder_);
    return *this;
  }
  ~StrongBinder() { reset(); }

  AIBinder* get() const { return binder_; }
  AIBinder* operator->() const { return binder_; }
  explicit operator bool() const { return binder_ != nullptr; }

  // Gives the reference to the caller.
  AIBinder* release() {
    AIBinder* binder = binder_;
    binder_ = nullptr;
    return binder;
  }
  void reset();

 private:
  explicit StrongBinder(AIBinder* binder) : binder_(binder) {}
  AIBinder* binder_ = nullptr;
};

// Turns the addresses of binder objects in a parcel received from an RPC session into binders,
// as they are read (the RPC layout lists no binder objects up front).
class RpcObjectResolver {
 public:
  virtual ~RpcObjectResolver() = default;
  // The binder at `address`, whose parcel slot declared `stability`; STATUS_BAD_VALUE for an
  // address the session refuses, STATUS_BAD_TYPE for a stability it refuses.
  [[nodiscard]] virtual binder_status_t binderEntering(uint64_t address, int32_t stability,
                                                       StrongBinder* out) = 0;
};

// A weak reference to a binder.
class WeakBinder {
 public:
  WeakBinder() = default;
  explicit WeakBinder(const AIBinder* binder);

  // A strong reference, empty once the binder is gone (or while it is being destroyed).
  StrongBinder promote() const;
  // Identity of the binder, stable after it is gone.
  const WeakControl* identity() const { return control_.get(); }
  [[nodiscard]] bool refersTo(const AIBinder* binder) const;

 private:
  std::shared_ptr<WeakControl> control_;
};

// -------------------------------------------------------------------------------------------------
// Calling identity

// The caller of the incoming transaction a thread is serving.
struct CallingIdentity {
  uid_t uid;
  pid_t pid;
};

// While it lives, AIBinder_getCallingUid/Pid on this thread answer `identity`. Nests: the
// previous identity comes back when it goes. The transport sets it around each dispatch.
class ScopedCallingIdentity {
 public:
  explicit ScopedCallingIdentity(const CallingIdentity& identity);
  ~ScopedCallingIdentity();
  ScopedCallingIdentity(const ScopedCallingIdentity&) = delete;
  ScopedCallingIdentity& operator=(const ScopedCallingIdentity&) = delete;

 private:
  CallingIdentity identity_;
  const CallingIdentity* previous_;
};

// The identity set on this thread, or null when it serves no incoming transaction.
const CallingIdentity* currentCallingIdentity();

// -------------------------------------------------------------------------------------------------
// Death notification

// State of one AIBinder_DeathRecipient, shared with the binders it is linked to so that either
// side may go first.
class DeathRecipientState {
 public:
  explicit DeathRecipientState(AIBinder_DeathRecipient_onBinderDied onDied) : onDied_(onDied) {}

  void setOnUnlinked(AIBinder_DeathRecipient_onBinderUnlinked onUnlinked) {
    onUnlinked_.store(onUnlinked);
  }
  // Runs onDied (unless the recipient was deleted), then onUnlinked. Call with no lock held.
  void notifyDied(void* cookie) const EXCLUDES(mutex_);
  // Runs onUnlinked. Call with no lock held.
  void notifyUnlinked(void* cookie) const;

  // Which binders the recipient is linked to, so that deleting it can unlink them.
  void addLink(const AIBinder* binder, void* cookie) EXCLUDES(mutex_);
  void removeLink(const AIBinder* binder, void* cookie) EXCLUDES(mutex_);
  // Marks the recipient deleted and hands over its links.
  std::vector<std::pair<WeakBinder, void*>> detachAll() EXCLUDES(mutex_);

 private:
  const AIBinder_DeathRecipient_onBinderDied onDied_;
  std::atomic<AIBinder_DeathRecipient_onBinderUnlinked> onUnlinked_{nullptr};
  // Taken after a DeathLinks' mutex (link adds itself here under it); nothing is called under it.
  mutable binder_base::Mutex mutex_;
  bool deleted_ GUARDED_BY(mutex_) = false;
  std::vector<std::pair<WeakBinder, void*>> links_ GUARDED_BY(mutex_);
};

// Death bookkeeping for a binder that can die (a proxy embeds one). Thread-safe.
class DeathLinks {
 public:
  // STATUS_DEAD_OBJECT once dead.
  [[nodiscard]] binder_status_t link(const AIBinder* self, AIBinder_DeathRecipient* recipient,
                                     void* cookie) EXCLUDES(mutex_);
  // STATUS_NAME_NOT_FOUND when there is no such link (STATUS_DEAD_OBJECT once dead, as a
  // device's proxy answers); onUnlinked runs for a removed one.
  [[nodiscard]] binder_status_t unlink(const AIBinder* self, AIBinder_DeathRecipient* recipient,
                                       void* cookie) EXCLUDES(mutex_);
  // Once: for every link, onDied then onUnlinked, outside the lock. Later calls do nothing.
  void notifyDied(const AIBinder* self) EXCLUDES(mutex_);
  // The binder is being destroyed: every link left ends, with onUnlinked, outside the lock.
  void unlinkAll(const AIBinder* self) EXCLUDES(mutex_);
  [[nodiscard]] bool dead() const EXCLUDES(mutex_);

 private:
  struct Link {
    std::shared_ptr<DeathRecipientState> recipient;
    void* cookie;
  };
  // Taken before a linked recipient's (DeathRecipientState) mutex; never held while a
  // recipient's callback runs.
  mutable binder_base::Mutex mutex_;
  bool dead_ GUARDED_BY(mutex_) = false;
  std::vector<Link> links_ GUARDED_BY(mutex_);
};

}  // namespace binder_host

// -------------------------------------------------------------------------------------------------
// Binders

struct AIBinder {
 public:
  AIBinder(const AIBinder&) = delete;
  AIBinder& operator=(const AIBinder&) = delete;

  // Reference counting. decStrong on the last reference destroys the binder.
  void incStrong();
  void decStrong();
  int32_t strongCount() const { return strong_.load(std::memory_order_relaxed); }
  // Adds a strong reference unless the count already reached zero.
  [[nodiscard]] bool tryIncStrong();
  const std::shared_ptr<binder_host::WeakControl>& weakControl() const { return weak_; }

  // The associated class, or null.
  const AIBinder_Class* getClass() const { return class_.load(std::memory_order_acquire); }
  // A binder with a class accepts only that class; one without takes `clazz` when
  // canAssociate() agrees. Thread-safe. Null class: false.
  [[nodiscard]] bool associateClass(const AIBinder_Class* clazz);

  int32_t stability() const { return stability_.load(std::memory_order_relaxed); }
  // Sets the level and counts it as declared (a downgrade, or a proxy learning its object's).
  void setStability(int32_t stability) {
    stability_.store(stability, std::memory_order_relaxed);
    declaredStability_.store(stability, std::memory_order_relaxed);
  }
  // Declares the level once: true when it was undeclared or already `stability`; false (nothing
  // changed) when another level was declared before.
  [[nodiscard]] bool declareStability(int32_t stability, int32_t* declared);
  // The level a mark (or a peer) declared; undeclared when none did.
  int32_t declaredStability() const { return declaredStability_.load(std::memory_order_relaxed); }

  virtual bool isRemote() const = 0;
  // The layout of the parcels AIBinder_prepareTransaction makes for this binder.
  virtual binder_host::WireFormat wireFormat() const { return binder_host::WireFormat::kHost; }
  // The user data of a local binder, else null.
  virtual void* userData() const { return nullptr; }
  // The interface descriptor of the object (its class's for a local binder; what the remote
  // object answered for a proxy; "" if unknown).
  virtual std::string interfaceDescriptor() const = 0;

  // `request` is a complete parcel (for user codes it starts with the interface token); the
  // callee positions it as it needs. `reply` is empty and stays empty for FLAG_ONEWAY.
  [[nodiscard]] virtual binder_status_t transact(transaction_code_t code, AParcel* request,
                                                 AParcel* reply, binder_flags_t flags) = 0;
  virtual bool isAlive() const = 0;
  [[nodiscard]] virtual binder_status_t ping() = 0;
  [[nodiscard]] virtual binder_status_t linkToDeath(AIBinder_DeathRecipient* recipient,
                                                    void* cookie) = 0;
  [[nodiscard]] virtual binder_status_t unlinkToDeath(AIBinder_DeathRecipient* recipient,
                                                      void* cookie) = 0;
  [[nodiscard]] virtual binder_status_t dump(int fd, const char** args, uint32_t numArgs) = 0;

 protected:
  // Starts with one strong reference, owned by the creator. `clazz` may be null (a proxy
  // whose class is not known yet).
  explicit AIBinder(const AIBinder_Class* clazz);
  // Runs after weak references stopped promoting.
  virtual ~AIBinder();

  // Whether a binder without class may take `clazz`: by default when the descriptors match.
  [[nodiscard]] virtual bool canAssociate(const AIBinder_Class* clazz) const;

 private:
  std::atomic<int32_t> strong_{1};
  std::shared_ptr<binder_host::WeakControl> weak_;
  std::atomic<const AIBinder_Class*> class_;
  std::atomic<int32_t> stability_{binder_host::kStabilityLocal};
  // The level a mark declared; undeclared until the first mark.
  std::atomic<int32_t> declaredStability_{binder_host::kStabilityUndeclared};
};

struct AIBinder_Weak {
  binder_host::WeakBinder ref;
};

struct AIBinder_DeathRecipient {
  std::shared_ptr<binder_host::DeathRecipientState> state;
};

namespace binder_host {

// An object of this process, made by AIBinder_new.
class LocalBinder final : public AIBinder {
 public:
  // Runs the class's creation callback with `args`; the result is the user data.
  LocalBinder(const AIBinder_Class* clazz, void* args);

  [[nodiscard]] bool isRemote() const override { return false; }
  void* userData() const override { return userData_; }
  std::string interfaceDescriptor() const override { return getClass()->descriptor; }

  // Answers the platform's own codes; for user codes checks the interface token against the
  // class (STATUS_BAD_TYPE when it does not match) and hands the rest to the class.
  [[nodiscard]] binder_status_t transact(transaction_code_t code, AParcel* request, AParcel* reply,
                                         binder_flags_t flags) override;
  [[nodiscard]] bool isAlive() const override { return true; }
  [[nodiscard]] binder_status_t ping() override { return STATUS_OK; }
  // A local binder never dies: both refuse with STATUS_INVALID_OPERATION.
  [[nodiscard]] binder_status_t linkToDeath(AIBinder_DeathRecipient* recipient,
                                            void* cookie) override;
  [[nodiscard]] binder_status_t unlinkToDeath(AIBinder_DeathRecipient* recipient,
                                              void* cookie) override;
  [[nodiscard]] binder_status_t dump(int fd, const char** args, uint32_t numArgs) override;

  // The extension binder (AIBinder_setExtension), or none.
  void setExtension(StrongBinder extension) EXCLUDES(extensionMutex_);
  StrongBinder extension() const EXCLUDES(extensionMutex_);

 protected:
  // Runs the class's destruction callback with the user data.
  ~LocalBinder() override;
  // Only its own class.
  [[nodiscard]] bool canAssociate(const AIBinder_Class* clazz) const override;

 private:
  [[nodiscard]] binder_status_t transactUser(transaction_code_t code, AParcel* request,
                                             AParcel* reply, binder_flags_t flags);
  void* const userData_;
  // A leaf lock: the extension replaced is released after it.
  mutable binder_base::Mutex extensionMutex_;
  StrongBinder extension_ GUARDED_BY(extensionMutex_);
};

}  // namespace binder_host
