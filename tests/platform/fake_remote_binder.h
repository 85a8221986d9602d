// A stand-in carrier for tests of the core: the channel of a proxy (proxy.h) that forwards each
// call to a function, in this process, and can be made to die. The proxy itself is the one every
// transport uses.
#pragma once

#include "binder_internal.h"
#include "parcel_internal.h"
#include "proxy.h"

#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace binder_test {

class FakeChannel final : public binder_host::ProxyChannel {
 public:
  // A new proxy (one strong reference, owned by the caller) over a channel of its own, knowing
  // `descriptor` (empty: asked of the object on first class association).
  static AIBinder* createProxy(std::string descriptor) {
    auto channel = std::make_shared<FakeChannel>();
    auto* proxy = new binder_host::ProxyBinder(channel, 1, std::move(descriptor));
    channel->proxy_ = binder_host::WeakBinder(proxy);
    return proxy;
  }
  // The channel of a proxy createProxy made.
  static FakeChannel* of(AIBinder* proxy) {
    return static_cast<FakeChannel*>(static_cast<binder_host::ProxyBinder*>(proxy)->channel());
  }

  // The peer: gets its own copy of each request, as a transport delivers it. Unset: STATUS_OK.
  std::function<binder_status_t(transaction_code_t, AParcel*, AParcel*, binder_flags_t)> onTransact;

  // The peer is gone: calls fail with STATUS_DEAD_OBJECT and death recipients run, here.
  void die() {
    dead_ = true;
    if (binder_host::StrongBinder proxy = proxy_.promote()) {
      static_cast<binder_host::ProxyBinder*>(proxy.get())->notifyDied();
    }
  }

  binder_status_t transact(uint64_t, uint32_t code, const AParcel& request, AParcel* reply,
                           uint32_t flags) override {
    if (dead_) return STATUS_DEAD_OBJECT;
    if (!onTransact) return STATUS_OK;
    AParcel delivered;
    if (binder_status_t status = delivered.appendFrom(request, 0, request.dataSize());
        status != STATUS_OK) {
      return status;
    }
    delivered.setPosition(0);
    return onTransact(code, &delivered, reply, flags);
  }
  bool checkAlive() override { return !dead_; }
  binder_host::CallingIdentity peerIdentity() const override { return {::getuid(), ::getpid()}; }
  binder_host::WireFormat wireFormat() const override { return binder_host::WireFormat::kHost; }
  void proxyGone(const binder_host::ProxyBinder*, uint64_t) override {}

 private:
  std::atomic<bool> dead_{false};
  binder_host::WeakBinder proxy_;  // set once, before the channel is shared
};

}  // namespace binder_test
