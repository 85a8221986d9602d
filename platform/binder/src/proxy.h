// The proxy: the AIBinder of an object that lives in another process, whatever carries its calls.
//
// A ProxyBinder holds the object's handle on a ProxyChannel, which the carrier supplies: the host
// transport's Connection (handle: the peer's node id), an RPC session (handle: the object's
// address) or a test's stand-in. Everything a proxy does beyond moving bytes is written here once:
// the cached descriptor (learned from the peer's object entries, or asked of the object with
// kInterfaceTransaction when a class is first associated), death links, ping, dump, the refusal of
// a vendor call on a binder whose stability does not allow it (stabilityAllows, binder_internal.h),
// and the wire trace of every call (trace.h).
//
// The carrier keeps its own table of proxies, one per handle, and learns of each one's end through
// ProxyChannel::proxyGone; death comes from the carrier too (notifyDied, on a thread of its own).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "binder_internal.h"
#include "thread_annotations.h"

struct AParcel;

namespace binder_host {

class ProxyBinder;

// What a proxy needs of the transport that reaches its object. Thread-safe.
class ProxyChannel {
 public:
  ProxyChannel();
  virtual ~ProxyChannel() = default;
  ProxyChannel(const ProxyChannel&) = delete;
  ProxyChannel& operator=(const ProxyChannel&) = delete;

  // This channel's number, never reused in the process (AIBinderHost_getChannelId).
  uint64_t id() const { return id_; }

  // A call to the peer's object `handle` (for the platform's own codes, the special ones):
  // `request` as AIBinder::transact takes it, `reply` filled for a two-way call.
  [[nodiscard]] virtual binder_status_t transact(uint64_t handle, uint32_t code,
                                                 const AParcel& request, AParcel* reply,
                                                 uint32_t flags) = 0;
  // Whether the peer may still answer; may notice a death (and start its notification).
  [[nodiscard]] virtual bool checkAlive() = 0;
  // The process at the other end, as the kernel reports it.
  virtual CallingIdentity peerIdentity() const = 0;
  // The layout of the parcels this channel carries.
  virtual WireFormat wireFormat() const = 0;
  // STATUS_OK when death recipients may be linked (checked before whether the peer is alive).
  [[nodiscard]] virtual binder_status_t linkToDeathAllowed() const { return STATUS_OK; }
  // The proxy of `handle` is being destroyed (its death links end after this).
  virtual void proxyGone(const ProxyBinder* proxy, uint64_t handle) = 0;

 private:
  const uint64_t id_;
};

class ProxyBinder final : public AIBinder {
 public:
  // Made by the carrier, which keeps the one-proxy-per-handle table. `descriptor` may be empty
  // (unknown: asked of the object when a class is associated).
  ProxyBinder(std::shared_ptr<ProxyChannel> channel, uint64_t handle, std::string descriptor);

  [[nodiscard]] bool isRemote() const override { return true; }
  WireFormat wireFormat() const override { return channel_->wireFormat(); }
  std::string interfaceDescriptor() const override EXCLUDES(descriptorMutex_);

  // Traced (trace.h) when tracing is on.
  [[nodiscard]] binder_status_t transact(transaction_code_t code, AParcel* request, AParcel* reply,
                                         binder_flags_t flags) override;
  [[nodiscard]] bool isAlive() const override { return channel_->checkAlive(); }
  [[nodiscard]] binder_status_t ping() override;
  [[nodiscard]] binder_status_t linkToDeath(AIBinder_DeathRecipient* recipient,
                                            void* cookie) override;
  [[nodiscard]] binder_status_t unlinkToDeath(AIBinder_DeathRecipient* recipient,
                                              void* cookie) override;
  // The object writes into its own duplicate of `fd`, passed with the request.
  [[nodiscard]] binder_status_t dump(int fd, const char** args, uint32_t numArgs) override;

  ProxyChannel* channel() const { return channel_.get(); }
  uint64_t handle() const { return handle_; }

  // Learns the descriptor from an object entry if it was not known yet.
  void learnDescriptor(const std::string& descriptor) const EXCLUDES(descriptorMutex_);
  // Runs each linked death recipient once (onBinderDied, then onUnlinked); later links fail with
  // STATUS_DEAD_OBJECT. Call with no lock held, never on a caller's stack.
  void notifyDied() { deathLinks_.notifyDied(this); }

 protected:
  ~ProxyBinder() override;
  // Accepts a class whose descriptor is the remote object's, asking the object when unknown.
  [[nodiscard]] bool canAssociate(const AIBinder_Class* clazz) const override;

 private:
  // A two-way call of one of the platform's own codes, its reply dropped.
  [[nodiscard]] binder_status_t transactSpecial(transaction_code_t code,
                                                const AParcel& request) const;
  std::string fetchDescriptor() const;

  const std::shared_ptr<ProxyChannel> channel_;
  const uint64_t handle_;
  // A leaf lock: never held while calling the channel.
  mutable binder_base::Mutex descriptorMutex_;
  mutable std::string descriptor_ GUARDED_BY(descriptorMutex_);
  // Links end exactly once: by death, by unlinkToDeath (or deleting the recipient), or when this
  // proxy is destroyed; each end runs onUnlinked.
  DeathLinks deathLinks_;
};

}  // namespace binder_host
