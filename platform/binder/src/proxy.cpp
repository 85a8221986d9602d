/*
 * Turns the calls on a remote object's AIBinder into transactions on its channel, addressed by the
 * handle. User calls first pass the stability check and may be traced; the platform's own codes
 * (ping, dump, the descriptor query) skip both and go straight to the channel. The descriptor is
 * the one piece of state that changes under a lock here: it starts known or empty, is filled at
 * most once, and the lock is released before any call to the peer.
 */
#include "proxy.h"

#include <android/binder_host.h>

#include <atomic>
#include <utility>

#include "host_log.h"
#include "parcel_internal.h"
#include "trace.h"

namespace binder_host {

namespace {
// Starts at 1, which leaves 0 for AIBinderHost_getChannelId to return when there is no channel.
std::atomic<uint64_t> gNextChannelId{1};
}  // namespace

// Relaxed order is enough: the ids need only be distinct, and no other data is published through
// the counter.
ProxyChannel::ProxyChannel() : id_(gNextChannelId.fetch_add(1, std::memory_order_relaxed)) {}

ProxyBinder::ProxyBinder(std::shared_ptr<ProxyChannel> channel, uint64_t handle,
                         std::string descriptor)
    : AIBinder(nullptr),
      channel_(std::move(channel)),
      handle_(handle),
      descriptor_(std::move(descriptor)) {}

ProxyBinder::~ProxyBinder() {
  // The carrier hears of the end first, while the links still exist. channel_ is a shared
  // reference, so the channel is still there for this call even if this proxy is its last holder.
  channel_->proxyGone(this, handle_);
  deathLinks_.unlinkAll(this);
}

std::string ProxyBinder::interfaceDescriptor() const {
  // Returns a copy made under the lock, since another thread may be learning the descriptor.
  binder_base::MutexLock lock(descriptorMutex_);
  return descriptor_;
}

void ProxyBinder::learnDescriptor(const std::string& descriptor) const {
  if (descriptor.empty()) return;
  binder_base::MutexLock lock(descriptorMutex_);
  // The first non-empty descriptor stays: with "a.IFoo" stored, a later "a.IBar" changes nothing.
  if (descriptor_.empty()) descriptor_ = descriptor;
}

binder_status_t ProxyBinder::transact(transaction_code_t code, AParcel* request, AParcel* reply,
                                      binder_flags_t flags) {
  // Refused before it is sent, as the platform's proxies refuse it, whatever carries it.
  if (isUserTransaction(code) && !stabilityAllows(stability(), flags)) {
    if (hostLogEnabled()) {
      // Known once a class was associated; not asked of the peer here, which may not answer.
      const std::string descriptor = interfaceDescriptor();
      const CallingIdentity peer = channel_->peerIdentity();
      hostLog(
          "Cannot do a user transaction on a %s binder (%s) in a %s context. (peer pid %d, uid %d)",
          stabilityName(stability()), descriptor.c_str(), stabilityName(kStabilityVendor),
          static_cast<int>(peer.pid), static_cast<int>(peer.uid));
    }
    return STATUS_BAD_TYPE;
  }
  if (!tracing()) return channel_->transact(handle_, code, *request, reply, flags);
  // The call as sent and the reply as received.
  const TracedCall traced(TraceDirection::kOut, channel_->peerIdentity().pid, interfaceDescriptor(),
                          code, flags, request->data(), request->dataSize());
  const binder_status_t status = channel_->transact(handle_, code, *request, reply, flags);
  // A oneway call has no reply to trace, so the reply parcel is not touched for one.
  if ((flags & FLAG_ONEWAY) == 0) traced.reply(status, reply->data(), reply->dataSize());
  return status;
}

binder_status_t ProxyBinder::transactSpecial(transaction_code_t code,
                                             const AParcel& request) const {
  AParcel reply;
  return channel_->transact(handle_, code, request, &reply, 0);
}

binder_status_t ProxyBinder::ping() { return transactSpecial(kPingTransaction, AParcel()); }

binder_status_t ProxyBinder::linkToDeath(AIBinder_DeathRecipient* recipient, void* cookie) {
  if (recipient == nullptr) return STATUS_UNEXPECTED_NULL;
  // What the channel forbids is reported before liveness, so a channel without death links gives
  // its own status even when the peer is gone. A death between checkAlive and link is still
  // caught, as deathLinks_ refuses links once it was notified.
  if (binder_status_t status = channel_->linkToDeathAllowed(); status != STATUS_OK) return status;
  if (!channel_->checkAlive()) return STATUS_DEAD_OBJECT;
  return deathLinks_.link(this, recipient, cookie);
}

binder_status_t ProxyBinder::unlinkToDeath(AIBinder_DeathRecipient* recipient, void* cookie) {
  if (recipient == nullptr) return STATUS_UNEXPECTED_NULL;
  return deathLinks_.unlink(this, recipient, cookie);
}

binder_status_t ProxyBinder::dump(int fd, const char** args, uint32_t numArgs) {
  AParcel request;
  // Set before anything is written, because the layout of the items depends on it.
  request.setWireFormat(channel_->wireFormat());
  if (binder_status_t status = writeDumpRequest(&request, fd, args, numArgs); status != STATUS_OK) {
    return status;
  }
  return transactSpecial(kDumpTransaction, request);
}

// An empty result stands for a failed call, an unreadable reply and a null string alike.
std::string ProxyBinder::fetchDescriptor() const {
  AParcel reply;
  if (channel_->transact(handle_, kInterfaceTransaction, AParcel(), &reply, 0) != STATUS_OK) {
    return std::string();
  }
  reply.setPosition(0);
  std::string descriptor;
  bool isNull = false;
  if (readString16(&reply, &descriptor, &isNull) != STATUS_OK || isNull) return std::string();
  return descriptor;
}

bool ProxyBinder::canAssociate(const AIBinder_Class* clazz) const {
  std::string descriptor = interfaceDescriptor();
  // Asks the peer with no lock held. Two threads may both ask; the first answer is kept. An empty
  // answer is not stored, so the next association asks again.
  if (descriptor.empty()) {
    descriptor = fetchDescriptor();
    learnDescriptor(descriptor);
  }
  return !descriptor.empty() && descriptor == clazz->descriptor;
}

}  // namespace binder_host

uint64_t AIBinderHost_getChannelId(const AIBinder* binder) {
  // Every remote binder is a ProxyBinder.
  if (binder == nullptr || !binder->isRemote()) return 0;
  return static_cast<const binder_host::ProxyBinder*>(binder)->channel()->id();
}
