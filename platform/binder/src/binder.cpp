// Binder classes, the AIBinder object model, local binders, weak binders, calling identity,
// death recipients and transactions.

#include "binder_internal.h"
#include "host_log.h"
#include "parcel_internal.h"

#include <android/binder_host.h>
#include <android/binder_ibinder.h>
#include <android/binder_ibinder_platform.h>
#include <android/binder_stability.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace binder_host {

// =================================================================================================
// References

StrongBinder StrongBinder::retain(AIBinder* binder) {
  // Counts a new reference, so the caller keeps its own. adopt(), which promote() uses, takes over
  // a reference that is already counted.
  if (binder != nullptr) binder->incStrong();
  return StrongBinder(binder);
}

void StrongBinder::reset() {
  // The pointer is taken out of this holder before the count drops: dropping the last reference
  // deletes the binder and runs class callbacks, which must not find it still held here.
  AIBinder* binder = release();
  if (binder != nullptr) binder->decStrong();
}

WeakBinder::WeakBinder(const AIBinder* binder) {
  if (binder != nullptr) control_ = binder->weakControl();
}

// The control's mutex keeps the object's memory valid during the attempt, since decStrong() must
// take the same mutex before it deletes. The pointer may still be set when the count has already
// reached zero; tryIncStrong() refuses in that case, and the result is an empty StrongBinder.
StrongBinder WeakBinder::promote() const {
  if (control_ == nullptr) return StrongBinder();
  binder_base::MutexLock lock(control_->mutex);
  AIBinder* binder = control_->binder;
  if (binder == nullptr || !binder->tryIncStrong()) return StrongBinder();
  return StrongBinder::adopt(binder);
}

bool WeakBinder::refersTo(const AIBinder* binder) const {
  // Compares controls and not addresses: the control held here cannot be freed and reused while
  // this weak reference exists, whereas a new binder may get the address of a dead one. A null
  // binder matches nothing, not even an empty weak reference.
  return binder != nullptr && control_ == binder->weakControl();
}

// =================================================================================================
// Calling identity

namespace {
// Points into the innermost ScopedCallingIdentity of this thread; null means that the thread is
// not handling a transaction.
thread_local const CallingIdentity* tCallingIdentity = nullptr;
}  // namespace

ScopedCallingIdentity::ScopedCallingIdentity(const CallingIdentity& identity)
    : identity_(identity), previous_(tCallingIdentity) {
  tCallingIdentity = &identity_;
}

// Scopes nest, as when a handler's thread serves another call before the first returns. They have
// to end in reverse order and on the thread that opened them, or the pointer would outlive its
// scope.
ScopedCallingIdentity::~ScopedCallingIdentity() { tCallingIdentity = previous_; }

const CallingIdentity* currentCallingIdentity() { return tCallingIdentity; }

// =================================================================================================
// Death notification

void DeathRecipientState::notifyDied(void* cookie) const {
  // The flag is read under the lock but the callbacks run outside it, so that a callback may
  // itself link, unlink or delete a recipient without deadlocking on mutex_.
  bool deleted;
  {
    binder_base::MutexLock lock(mutex_);
    deleted = deleted_;
  }
  if (!deleted && onDied_ != nullptr) onDied_(cookie);
  // Comes last, and also when the recipient was deleted and onDied_ was skipped: it is the final
  // use of the cookie, so the owner may free it there.
  notifyUnlinked(cookie);
}

void DeathRecipientState::notifyUnlinked(void* cookie) const {
  // Loaded once, so that the pointer tested is the pointer called even if setOnUnlinked() runs at
  // the same time.
  AIBinder_DeathRecipient_onBinderUnlinked onUnlinked = onUnlinked_.load();
  if (onUnlinked != nullptr) onUnlinked(cookie);
}

void DeathRecipientState::addLink(const AIBinder* binder, void* cookie) {
  binder_base::MutexLock lock(mutex_);
  links_.emplace_back(WeakBinder(binder), cookie);
}

void DeathRecipientState::removeLink(const AIBinder* binder, void* cookie) {
  binder_base::MutexLock lock(mutex_);
  // Removes one entry only. The same binder and cookie may be linked twice, and then each unlink
  // takes away one of the two.
  auto at = std::find_if(links_.begin(), links_.end(), [&](const auto& link) {
    return link.first.refersTo(binder) && link.second == cookie;
  });
  if (at != links_.end()) links_.erase(at);
}

std::vector<std::pair<WeakBinder, void*>> DeathRecipientState::detachAll() {
  binder_base::MutexLock lock(mutex_);
  // Set together with taking the list: a notifyDied() that reads the flag after this skips
  // onDied_, and the caller becomes the one that ends the links returned.
  deleted_ = true;
  return std::move(links_);
}

binder_status_t DeathLinks::link(const AIBinder* self, AIBinder_DeathRecipient* recipient,
                                 void* cookie) {
  binder_base::MutexLock lock(mutex_);
  // Checked under the same lock that notifyDied() sets it under, so a link is either refused here
  // or is in the list that notifyDied() takes; none is accepted and then never told.
  if (dead_) return STATUS_DEAD_OBJECT;
  links_.push_back(Link{recipient->state, cookie});
  // Done while mutex_ is still held, so the lock order is this mutex first, then the recipient's.
  // Outside the lock, a death could run removeLink() before the entry was added and leave a stale
  // one behind.
  recipient->state->addLink(self, cookie);
  return STATUS_OK;
}

binder_status_t DeathLinks::unlink(const AIBinder* self, AIBinder_DeathRecipient* recipient,
                                   void* cookie) {
  std::shared_ptr<DeathRecipientState> state;
  {
    binder_base::MutexLock lock(mutex_);
    auto at = std::find_if(links_.begin(), links_.end(), [&](const Link& link) {
      return link.recipient == recipient->state && link.cookie == cookie;
    });
    // After a death the list is empty, so an unlink that comes late gets STATUS_DEAD_OBJECT; on a
    // live binder the same miss means that this recipient and cookie were not linked.
    if (at == links_.end()) return dead_ ? STATUS_DEAD_OBJECT : STATUS_NAME_NOT_FOUND;
    // Moved out before the erase, so the state stays alive for the two calls below, which run
    // without the lock because the second enters user code.
    state = std::move(at->recipient);
    links_.erase(at);
  }
  state->removeLink(self, cookie);
  state->notifyUnlinked(cookie);
  return STATUS_OK;
}

void DeathLinks::notifyDied(const AIBinder* self) {
  std::vector<Link> links;
  {
    binder_base::MutexLock lock(mutex_);
    // Makes the notification happen once: a second report of the same death finds dead_ set and
    // returns.
    if (dead_) return;
    dead_ = true;
    links = std::move(links_);
    // A vector that was moved from by assignment has unspecified contents; clear() makes it
    // certainly empty for later unlinks.
    links_.clear();
  }
  for (const Link& link : links) {
    // The recipient's own entry goes first, so that a callback that deletes the recipient does not
    // find this link again in detachAll().
    link.recipient->removeLink(self, link.cookie);
    link.recipient->notifyDied(link.cookie);
  }
}

// Ends the links without a death: cookies get onUnlinked but not onDied, and dead_ stays as it
// was. Callbacks again run after the lock is released.
void DeathLinks::unlinkAll(const AIBinder* self) {
  std::vector<Link> links;
  {
    binder_base::MutexLock lock(mutex_);
    links = std::move(links_);
    links_.clear();
  }
  for (const Link& link : links) {
    link.recipient->removeLink(self, link.cookie);
    link.recipient->notifyUnlinked(link.cookie);
  }
}

bool DeathLinks::dead() const {
  binder_base::MutexLock lock(mutex_);
  return dead_;
}

}  // namespace binder_host

using binder_host::LocalBinder;
using binder_host::StrongBinder;
using binder_host::WeakBinder;

// =================================================================================================
// AIBinder

AIBinder::AIBinder(const AIBinder_Class* clazz)
    : weak_(std::make_shared<binder_host::WeakControl>(this)), class_(clazz) {}

AIBinder::~AIBinder() = default;

// Relaxed is enough because the caller already holds a reference, so the object cannot go away
// meanwhile. Going from weak to strong has to use tryIncStrong() instead.
void AIBinder::incStrong() { strong_.fetch_add(1, std::memory_order_relaxed); }

void AIBinder::decStrong() {
  // fetch_sub returns the count before the subtraction, so 1 means that this was the last
  // reference. The acquire-release order lets the deleting thread see what other threads wrote
  // before they dropped theirs.
  if (strong_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  // Last reference: stop promotions before anything of the object goes away. A promotion that
  // raced with us holds the control's mutex and finds the count at zero.
  {
    // The inner block ends before the delete on purpose: deleting the object drops weak_, which
    // may free the control and its mutex, and that must not happen while the mutex is locked.
    binder_base::MutexLock lock(weak_->mutex);
    weak_->binder = nullptr;
  }
  delete this;
}

// Adds a reference only while the count is above zero, so an object on its way to deletion is
// never revived. A failed exchange reloads count, and the loop tests the new value. With a count
// of 2 that another thread drops to 0, the exchange fails, count becomes 0 and the result is
// false.
bool AIBinder::tryIncStrong() {
  int32_t count = strong_.load(std::memory_order_relaxed);
  while (count > 0) {
    if (strong_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
      return true;
    }
  }
  return false;
}

// True when the binder ends up usable with clazz, whether it was set now or before. The class is
// set at most once here and not replaced afterwards.
bool AIBinder::associateClass(const AIBinder_Class* clazz) {
  if (clazz == nullptr) return false;
  const AIBinder_Class* current = getClass();
  if (current == nullptr) {
    if (!canAssociate(clazz)) return false;
    // Several threads may race to associate; the first class wins.
    const AIBinder_Class* expected = nullptr;
    // When another thread was faster, the failed exchange stores the winner's class in expected,
    // and the checks below judge clazz against that one.
    if (class_.compare_exchange_strong(expected, clazz, std::memory_order_acq_rel)) return true;
    current = expected;
  }
  if (current == clazz) return true;
  // A local binder is tied to its one class. A proxy takes any class of the same descriptor
  // (two libraries of one process may each carry a copy of an interface) and keeps the first.
  return isRemote() && current->descriptor == clazz->descriptor;
}

// Two values are kept: declaredStability_ records the first declaration, stability_ the level in
// force. If vintf is declared first, a later vendor fails the exchange, expected becomes vintf,
// and the caller gets false with vintf in *declared. Declaring vintf again succeeds and puts
// stability_ back to vintf.
bool AIBinder::declareStability(int32_t stability, int32_t* declared) {
  int32_t expected = binder_host::kStabilityUndeclared;
  if (declaredStability_.compare_exchange_strong(expected, stability, std::memory_order_relaxed) ||
      expected == stability) {
    stability_.store(stability, std::memory_order_relaxed);
    return true;
  }
  *declared = expected;
  return false;
}

bool AIBinder::canAssociate(const AIBinder_Class* clazz) const {
  // The default rule goes by descriptor text; LocalBinder narrows it to the identical class
  // object.
  return interfaceDescriptor() == clazz->descriptor;
}

// =================================================================================================
// LocalBinder

namespace binder_host {

// onCreate may be null, and the user data is then null too. It runs inside the constructor, before
// the binder has been handed to anyone.
LocalBinder::LocalBinder(const AIBinder_Class* clazz, void* args)
    : AIBinder(clazz), userData_(clazz->onCreate != nullptr ? clazz->onCreate(args) : nullptr) {}

LocalBinder::~LocalBinder() {
  // The class is still valid here however late the binder dies, because keepClass() never destroys
  // one.
  const AIBinder_Class* clazz = getClass();
  if (clazz->onDestroy != nullptr) clazz->onDestroy(userData_);
}

bool LocalBinder::canAssociate(const AIBinder_Class* clazz) const { return clazz == getClass(); }

binder_status_t LocalBinder::linkToDeath(AIBinder_DeathRecipient*, void*) {
  // A local binder lives in this process, so there is no separate death to report, and neither
  // linking nor unlinking is offered.
  return STATUS_INVALID_OPERATION;
}

binder_status_t LocalBinder::unlinkToDeath(AIBinder_DeathRecipient*, void*) {
  return STATUS_INVALID_OPERATION;
}

void LocalBinder::setExtension(StrongBinder extension) {
  // Locals are destroyed in reverse order, so the lock declared below is released before this
  // holder. Dropping the old extension may delete it and run its class's onDestroy, which could
  // come back to this binder and would then deadlock.
  StrongBinder previous;  // released outside the lock
  binder_base::MutexLock lock(extensionMutex_);
  previous = std::exchange(extension_, std::move(extension));
}

StrongBinder LocalBinder::extension() const {
  binder_base::MutexLock lock(extensionMutex_);
  // The copy is made under the lock and carries its own reference, so it stays valid if
  // setExtension() replaces the extension right after.
  return extension_;
}

binder_status_t LocalBinder::dump(int fd, const char** args, uint32_t numArgs) {
  AIBinder_onDump onDump = getClass()->onDump.load();
  // A class without a dump function counts as a successful dump that prints nothing.
  if (onDump == nullptr) return STATUS_OK;
  return onDump(this, fd, args, numArgs);
}

binder_status_t LocalBinder::transact(transaction_code_t code, AParcel* request, AParcel* reply,
                                      binder_flags_t flags) {
  // Codes of the user range go to the class; the reserved ones below are answered here and never
  // reach onTransact.
  if (isUserTransaction(code)) return transactUser(code, request, reply, flags);

  switch (code) {
    case kPingTransaction:
      return STATUS_OK;
    case kInterfaceTransaction: {
      // Nobody reads the reply of a oneway call, so nothing is written; the same holds for the
      // extension query.
      if ((flags & FLAG_ONEWAY) != 0) return STATUS_OK;
      const std::string& descriptor = getClass()->descriptor;
      return writeString16(reply, descriptor.data(), descriptor.size());
    }
    case kExtensionTransaction:
      if ((flags & FLAG_ONEWAY) != 0) return STATUS_OK;
      // The temporary StrongBinder lives until the end of this statement, so the extension cannot
      // be deleted while it is being written. Without an extension a null binder is passed.
      return reply->writeBinder(extension().get());
    case kDumpTransaction: {
      // AIBinder_dump of a proxy of this object in another process.
      binder_base::UniqueFd fd;
      std::vector<std::string> args;
      if (binder_status_t status = readDumpRequest(request, &fd, &args); status != STATUS_OK) {
        return status;
      }
      // Holds pointers into the strings of args, which therefore must stay alive and unchanged
      // until dump() returns. The descriptor read from the request is closed by its owner when
      // this block is left.
      std::vector<const char*> argv;
      argv.reserve(args.size());
      for (const std::string& arg : args) argv.push_back(arg.c_str());
      return dump(fd.get(), argv.data(), static_cast<uint32_t>(argv.size()));
    }
    case kShellCommandTransaction:
      // Shell commands are not served across processes on this host.
      return STATUS_INVALID_OPERATION;
    default:
      return STATUS_UNKNOWN_TRANSACTION;
  }
}

binder_status_t LocalBinder::transactUser(transaction_code_t code, AParcel* request, AParcel* reply,
                                          binder_flags_t flags) {
  const AIBinder_Class* clazz = getClass();
  // Writing a request leaves its position at the end, so a local call would otherwise start
  // reading past the data.
  request->setPosition(0);
  // The counterpart of AIBinder_prepareTransaction, which writes the token under the same flag. A
  // request with the wrong token is turned away before the class sees it.
  if (clazz->writesInterfaceToken.load()) {
    if (binder_status_t status = enforceInterfaceToken(request, clazz->descriptor);
        status != STATUS_OK) {
      return status;
    }
  }
  if ((flags & FLAG_ONEWAY) == 0) return clazz->onTransact(this, code, request, reply);

  // A oneway caller gets no reply: the class writes into a parcel nobody reads.
  AParcel discarded;
  return clazz->onTransact(this, code, request, &discarded);
}

}  // namespace binder_host

// =================================================================================================
// C API: classes

namespace {

// Classes live for the rest of the process; the list keeps them reachable (and never destroys
// them, so that static destructors elsewhere may still use theirs).
void keepClass(AIBinder_Class* clazz) {
  static auto* mutex = new binder_base::Mutex;  // guards `classes`
  static auto* classes = new std::vector<AIBinder_Class*>;
  binder_base::MutexLock lock(*mutex);
  classes->push_back(clazz);
}

}  // namespace

AIBinder_Class* AIBinder_Class_define(const char* interfaceDescriptor,
                                      AIBinder_Class_onCreate onCreate,
                                      AIBinder_Class_onDestroy onDestroy,
                                      AIBinder_Class_onTransact onTransact) {
  // Only these two are required: transactUser() calls onTransact without a null check, while
  // onCreate and onDestroy are tested where they are used.
  if (interfaceDescriptor == nullptr || onTransact == nullptr) return nullptr;
  // Exceptions must not leave a C interface, so running out of memory turns into a null result.
  try {
    auto* clazz = new AIBinder_Class(interfaceDescriptor, onCreate, onDestroy, onTransact);
    keepClass(clazz);
    return clazz;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void AIBinder_Class_setOnDump(AIBinder_Class* clazz, AIBinder_onDump onDump) {
  if (clazz != nullptr) clazz->onDump.store(onDump);
}

void AIBinder_Class_setHandleShellCommand(AIBinder_Class* clazz,
                                          AIBinder_handleShellCommand handleShellCommand) {
  if (clazz != nullptr) clazz->handleShellCommand.store(handleShellCommand);
}

void AIBinder_Class_disableInterfaceTokenHeader(AIBinder_Class* clazz) {
  // Affects both directions, the header written by AIBinder_prepareTransaction and the check in
  // transactUser(). Client and server must agree, or one side takes the token for the first
  // argument or misses it.
  if (clazz != nullptr) clazz->writesInterfaceToken.store(false);
}

const char* AIBinder_Class_getDescriptor(const AIBinder_Class* clazz) {
  return clazz != nullptr ? clazz->descriptor.c_str() : nullptr;
}

// =================================================================================================
// C API: binders

AIBinder* AIBinder_new(const AIBinder_Class* clazz, void* args) {
  if (clazz == nullptr) return nullptr;
  return new (std::nothrow) LocalBinder(clazz, args);
}

bool AIBinder_isRemote(const AIBinder* binder) { return binder != nullptr && binder->isRemote(); }

bool AIBinder_isAlive(const AIBinder* binder) { return binder != nullptr && binder->isAlive(); }

binder_status_t AIBinder_ping(AIBinder* binder) {
  if (binder == nullptr) return STATUS_UNEXPECTED_NULL;
  return binder->ping();
}

binder_status_t AIBinder_dump(AIBinder* binder, int fd, const char** args, uint32_t numArgs) {
  if (binder == nullptr) return STATUS_UNEXPECTED_NULL;
  // A null array is accepted as long as the count is zero.
  if (args == nullptr && numArgs > 0) return STATUS_UNEXPECTED_NULL;
  return binder->dump(fd, args, numArgs);
}

binder_status_t AIBinder_linkToDeath(AIBinder* binder, AIBinder_DeathRecipient* recipient,
                                     void* cookie) {
  if (binder == nullptr || recipient == nullptr) return STATUS_UNEXPECTED_NULL;
  return binder->linkToDeath(recipient, cookie);
}

binder_status_t AIBinder_unlinkToDeath(AIBinder* binder, AIBinder_DeathRecipient* recipient,
                                       void* cookie) {
  if (binder == nullptr || recipient == nullptr) return STATUS_UNEXPECTED_NULL;
  return binder->unlinkToDeath(recipient, cookie);
}

uid_t AIBinder_getCallingUid() {
  const binder_host::CallingIdentity* identity = binder_host::currentCallingIdentity();
  // Outside a transaction the caller is this process itself, so its own uid is returned;
  // AIBinder_getCallingPid does the same with the pid.
  return identity != nullptr ? identity->uid : getuid();
}

pid_t AIBinder_getCallingPid() {
  const binder_host::CallingIdentity* identity = binder_host::currentCallingIdentity();
  return identity != nullptr ? identity->pid : getpid();
}

bool AIBinder_isHandlingTransaction() { return binder_host::currentCallingIdentity() != nullptr; }

void AIBinder_incStrong(AIBinder* binder) {
  if (binder != nullptr) binder->incStrong();
}

void AIBinder_decStrong(AIBinder* binder) {
  if (binder != nullptr) binder->decStrong();
}

int32_t AIBinder_debugGetRefCount(AIBinder* binder) {
  return binder != nullptr ? binder->strongCount() : -1;
}

bool AIBinder_associateClass(AIBinder* binder, const AIBinder_Class* clazz) {
  return binder != nullptr && binder->associateClass(clazz);
}

const AIBinder_Class* AIBinder_getClass(AIBinder* binder) {
  return binder != nullptr ? binder->getClass() : nullptr;
}

void* AIBinder_getUserData(AIBinder* binder) {
  return binder != nullptr ? binder->userData() : nullptr;
}

// std::less gives a total order even for pointers to unrelated objects, which the built-in < does
// not promise, so this can order keys in a map.
bool AIBinder_lt(const AIBinder* lhs, const AIBinder* rhs) { return std::less<>()(lhs, rhs); }

binder_status_t AIBinder_setExtension(AIBinder* binder, AIBinder* ext) {
  if (binder == nullptr || ext == nullptr) return STATUS_UNEXPECTED_NULL;
  if (binder->isRemote()) return STATUS_INVALID_OPERATION;
  // The cast relies on every binder that is not remote being a LocalBinder, hence the check before
  // it. The caller's reference to ext stays its own.
  static_cast<LocalBinder*>(binder)->setExtension(StrongBinder::retain(ext));
  return STATUS_OK;
}

binder_status_t AIBinder_getExtension(AIBinder* binder, AIBinder** outExt) {
  if (binder == nullptr || outExt == nullptr) return STATUS_UNEXPECTED_NULL;
  // The local extension is handed over with a reference that the caller must drop. Having none is
  // not an error: the result is STATUS_OK with null.
  if (!binder->isRemote()) {
    *outExt = static_cast<LocalBinder*>(binder)->extension().release();
    return STATUS_OK;
  }
  // A proxy has to ask the object's process. The request is built by hand because
  // AIBinder_prepareTransaction wants a class, which a proxy may not have yet. On failure *outExt
  // is left untouched.
  AParcel request;
  request.setTarget(binder);
  AParcel reply;
  if (binder_status_t status =
          binder->transact(binder_host::kExtensionTransaction, &request, &reply, 0);
      status != STATUS_OK) {
    return status;
  }
  reply.setPosition(0);
  StrongBinder extension;
  if (binder_status_t status = reply.readBinder(&extension); status != STATUS_OK) return status;
  *outExt = extension.release();
  return STATUS_OK;
}

// =================================================================================================
// C API: platform extras (binder_ibinder_platform.h). The host has no SELinux and no real-time
// scheduling to hand on, so these record nothing; but they are settings of an object served
// here, and a device aborts when one is asked of a proxy, with these words.

namespace {

[[noreturn]] void abortWith(const char* message) {
  std::fprintf(stderr, "binder: %s\n", message);
  std::fflush(stderr);
  std::abort();
}

void requireLocal(const AIBinder* binder, const char* call) {
  // A null binder fails this test too and aborts, unlike in the stability functions below, which
  // ignore null.
  if (binder != nullptr && !binder->isRemote()) return;
  const std::string message = std::string(call) + " must be called on a local binder";
  abortWith(message.c_str());
}

}  // namespace

const char* AIBinder_getCallingSid() { return nullptr; }

void AIBinder_setRequestingSid(AIBinder* binder, bool) {
  requireLocal(binder, "AIBinder_setRequestingSid");
}

void AIBinder_setInheritRt(AIBinder* binder, bool) {
  requireLocal(binder, "AIBinder_setInheritRt");
}

void AIBinder_setMinSchedulerPolicy(AIBinder* binder, int policy, int priority) {
  requireLocal(binder, "AIBinder_setMinSchedulerPolicy");
  // What a device accepts (nice values for SCHED_NORMAL, real-time priorities for the others).
  char message[80];
  switch (policy) {
    case SCHED_OTHER:
      // Both ends are included: 19 passes and 20 aborts. For the real-time policies below, 1 and
      // 99 pass and 0 aborts.
      if (priority >= -20 && priority <= 19) return;
      std::snprintf(message, sizeof message, "Invalid priority for SCHED_NORMAL: %d", priority);
      break;
    case SCHED_RR:
    case SCHED_FIFO:
      if (priority >= 1 && priority <= 99) return;
      std::snprintf(message, sizeof message, "Invalid priority for sched %d: %d", policy, priority);
      break;
    default:
      std::snprintf(message, sizeof message, "Unrecognized scheduling policy: %d", policy);
      break;
  }
  abortWith(message);
}

// =================================================================================================
// C API: transactions

binder_status_t AIBinder_prepareTransaction(AIBinder* binder, AParcel** in) {
  if (binder == nullptr || in == nullptr) return STATUS_UNEXPECTED_NULL;
  const AIBinder_Class* clazz = binder->getClass();
  // The class supplies the descriptor for the header, so a proxy must have been associated with
  // one before a request can be prepared.
  if (clazz == nullptr) return STATUS_INVALID_OPERATION;

  std::unique_ptr<AParcel> parcel(new (std::nothrow) AParcel());
  if (parcel == nullptr) return STATUS_NO_MEMORY;
  // Target and wire format are set before the first write. AIBinder_transact later compares this
  // target with the binder it is called on.
  parcel->setTarget(binder);
  parcel->setWireFormat(binder->wireFormat());
  if (clazz->writesInterfaceToken.load()) {
    if (binder_status_t status = binder_host::writeInterfaceToken(parcel.get(), clazz->descriptor);
        status != STATUS_OK) {
      return status;
    }
  }
  *in = parcel.release();
  return STATUS_OK;
}

binder_status_t AIBinder_transact(AIBinder* binder, transaction_code_t code, AParcel** in,
                                  AParcel** out, binder_flags_t flags) {
  // The one failure that consumes nothing, since there is no place to read the request from. After
  // this the caller's pointer is nulled before any other check, so the caller cannot delete the
  // parcel a second time.
  if (in == nullptr) return STATUS_UNEXPECTED_NULL;
  // The request is consumed whatever happens.
  std::unique_ptr<AParcel> request(*in);
  *in = nullptr;

  if (binder == nullptr || request == nullptr || out == nullptr) return STATUS_UNEXPECTED_NULL;
  // Any bit outside the allowed mask refuses the whole call; unknown flags are not silently
  // dropped.
  if ((flags & ~binder_host::kAllowedTransactionFlags) != 0) return STATUS_BAD_VALUE;
  // As on a device: a request belongs to the binder it was prepared for.
  if (request->target() != binder) return STATUS_BAD_VALUE;
  // The same bound whether or not the request crosses a connection, where it is one frame.
  if (request->descriptors().size() > binder_base::kMaxDescriptorsPerTransaction) {
    return STATUS_FDS_NOT_ALLOWED;
  }

  // AParcel_delete, so that a oneway call's reply goes back to its thread.
  struct DeleteParcel {
    void operator()(AParcel* parcel) const { AParcel_delete(parcel); }
  };
  const bool oneway = (flags & FLAG_ONEWAY) != 0;
  std::unique_ptr<AParcel, DeleteParcel> reply(oneway ? binder_host::takeOnewayReply()
                                                      : new (std::nothrow) AParcel());
  if (reply == nullptr) return STATUS_NO_MEMORY;
  // On failure both parcels are disposed of by their owners and *out is not written, so the caller
  // has nothing to delete.
  if (binder_status_t status = binder->transact(code, request.get(), reply.get(), flags);
      status != STATUS_OK) {
    return status;
  }
  // The caller of a oneway call gets an empty parcel in *out, which it deletes like any other
  // reply. For a two-way call the position goes back to the start, ready for the first read.
  if (oneway) reply->clear();
  reply->setPosition(0);
  *out = reply.release();
  return STATUS_OK;
}

// =================================================================================================
// C API: weak binders

AIBinder_Weak* AIBinder_Weak_new(AIBinder* binder) {
  if (binder == nullptr) return nullptr;
  return new (std::nothrow) AIBinder_Weak{WeakBinder(binder)};
}

void AIBinder_Weak_delete(AIBinder_Weak* weakBinder) { delete weakBinder; }

AIBinder* AIBinder_Weak_promote(AIBinder_Weak* weakBinder) {
  if (weakBinder == nullptr) return nullptr;
  // The result carries a reference that the caller must drop, or is null when the binder is
  // already gone.
  return weakBinder->ref.promote().release();
}

AIBinder_Weak* AIBinder_Weak_clone(const AIBinder_Weak* weak) {
  if (weak == nullptr) return nullptr;
  return new (std::nothrow) AIBinder_Weak{weak->ref};
}

bool AIBinder_Weak_lt(const AIBinder_Weak* lhs, const AIBinder_Weak* rhs) {
  // Null sorts before everything else and is equal to itself: (null, x) is true, while (x, null)
  // and (null, null) are false. That keeps the order strict, as sorted containers need.
  if (lhs == nullptr || rhs == nullptr) return lhs == nullptr && rhs != nullptr;
  return std::less<>()(lhs->ref.identity(), rhs->ref.identity());
}

// =================================================================================================
// C API: death recipients

AIBinder_DeathRecipient* AIBinder_DeathRecipient_new(
    AIBinder_DeathRecipient_onBinderDied onBinderDied) {
  if (onBinderDied == nullptr) return nullptr;
  try {
    // The state is shared and not owned by the recipient alone: each link holds it as well, so a
    // death notification already under way can still use it after AIBinder_DeathRecipient_delete.
    return new AIBinder_DeathRecipient{
        std::make_shared<binder_host::DeathRecipientState>(onBinderDied)};
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void AIBinder_DeathRecipient_setOnUnlinked(AIBinder_DeathRecipient* recipient,
                                           AIBinder_DeathRecipient_onBinderUnlinked onUnlinked) {
  if (recipient != nullptr) recipient->state->setOnUnlinked(onUnlinked);
}

void AIBinder_DeathRecipient_delete(AIBinder_DeathRecipient* recipient) {
  if (recipient == nullptr) return;
  // detachAll() marks the state deleted and empties its list first. Each unlink then calls
  // onUnlinked for its cookie, and its removeLink() finds nothing more to remove.
  for (auto& [weak, cookie] : recipient->state->detachAll()) {
    // The promoted reference keeps the binder alive through the unlink; one that is already gone
    // is skipped.
    StrongBinder binder = weak.promote();
    if (!binder) continue;
    // A link that ended meanwhile (the binder died, or an unlink raced this) has nothing to end.
    const binder_status_t status = binder->unlinkToDeath(recipient, cookie);
    if (status != STATUS_OK && status != STATUS_NAME_NOT_FOUND && status != STATUS_DEAD_OBJECT) {
      binder_host::hostLog("AIBinder_DeathRecipient_delete: unlinking failed with %d", status);
    }
  }
  delete recipient;
}

// =================================================================================================
// C API: stability

namespace binder_host {

const char* stabilityName(int32_t stability) {
  switch (stability) {
    case kStabilityVendor:
      return "vendor stability";
    case kStabilitySystem:
      return "system stability";
    case kStabilityVintf:
      return "vintf stability";
    default:
      return "undeclared stability";
  }
}

}  // namespace binder_host

namespace {

using binder_host::stabilityName;

// A binder's stability is declared once (a proxy's by its object's process); declaring another
// level is a programming error that a device answers by aborting, with these two messages, and
// so does the host.
void markStability(AIBinder* binder, int32_t stability) {
  if (binder == nullptr) return;
  int32_t declared = binder_host::kStabilityUndeclared;
  // Marking twice with the same level is accepted. Marking as vendor what was declared vintf
  // returns false with vintf in declared, prints both names and aborts.
  if (binder->declareStability(stability, &declared)) return;
  std::fprintf(stderr, "binder: Interface being set with %s but it is already marked as %s\n",
               stabilityName(stability), stabilityName(declared));
  abortWith("Should only mark known object.");
}

void downgradeStability(AIBinder* binder, int32_t stability) {
  if (binder == nullptr) return;
  if (binder->isRemote()) abortWith("Can only downgrade local binder");
  // Sets the level directly and not through declareStability(), so it also works on a binder that
  // was already marked, where marking it with another level would abort. A proxy is refused above
  // because its level belongs to the process that owns the object.
  binder->setStability(stability);
}

}  // namespace

void AIBinder_markVintfStability(AIBinder* binder) {
  markStability(binder, binder_host::kStabilityVintf);
}
void AIBinder_markVendorStability(AIBinder* binder) {
  markStability(binder, binder_host::kStabilityVendor);
}
void AIBinder_markSystemStability(AIBinder* binder) {
  markStability(binder, binder_host::kStabilitySystem);
}
void AIBinder_forceDowngradeToVendorStability(AIBinder* binder) {
  downgradeStability(binder, binder_host::kStabilityVendor);
}
void AIBinder_forceDowngradeToSystemStability(AIBinder* binder) {
  downgradeStability(binder, binder_host::kStabilitySystem);
}

binder_status_t AIBinderHost_serveOn(AIBinder* local, transaction_code_t code, const AParcel* in,
                                     AParcel* out) {
  // Only a local binder and a user code pass, because the class is called directly below.
  if (local == nullptr || local->isRemote() || in == nullptr || out == nullptr ||
      !binder_host::isUserTransaction(code)) {
    return STATUS_BAD_VALUE;
  }
  // Goes around transact(): no interface token is checked and the position of in is not reset, so
  // the caller must pass a parcel already placed at the first argument. No calling identity is set
  // here either, so the handler sees whatever this thread already has.
  return local->getClass()->onTransact(local, code, in, out);
}

int32_t AIBinderHost_getStability(const AIBinder* binder) {
  return binder != nullptr ? binder->stability() : binder_host::kStabilityUndeclared;
}
