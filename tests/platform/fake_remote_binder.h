// A stand-in proxy for tests of the core: an AIBinder that claims to be remote, answers with a
// fixed descriptor, forwards transactions to a function and can be made to die.
#pragma once

#include "binder_internal.h"

#include <functional>
#include <string>

namespace binder_test {

class FakeRemoteBinder final : public AIBinder {
 public:
  // A new proxy with one strong reference owned by the caller.
  static AIBinder* create(std::string descriptor) {
    return new FakeRemoteBinder(std::move(descriptor));
  }

  std::function<binder_status_t(transaction_code_t, AParcel*, AParcel*, binder_flags_t)> onTransact;

  void die() { deathLinks_.notifyDied(this); }

  bool isRemote() const override { return true; }
  std::string interfaceDescriptor() const override { return descriptor_; }
  binder_status_t transact(transaction_code_t code, AParcel* request, AParcel* reply,
                           binder_flags_t flags) override {
    if (!isAlive()) return STATUS_DEAD_OBJECT;
    return onTransact ? onTransact(code, request, reply, flags) : STATUS_OK;
  }
  bool isAlive() const override { return !deathLinks_.dead(); }
  binder_status_t ping() override { return isAlive() ? STATUS_OK : STATUS_DEAD_OBJECT; }
  binder_status_t linkToDeath(AIBinder_DeathRecipient* recipient, void* cookie) override {
    return deathLinks_.link(this, recipient, cookie);
  }
  binder_status_t unlinkToDeath(AIBinder_DeathRecipient* recipient, void* cookie) override {
    return deathLinks_.unlink(this, recipient, cookie);
  }
  binder_status_t dump(int, const char**, uint32_t) override { return STATUS_OK; }

 private:
  explicit FakeRemoteBinder(std::string descriptor)
      : AIBinder(nullptr), descriptor_(std::move(descriptor)) {}
  // As a transport proxy does: links still held end with onUnlinked.
  ~FakeRemoteBinder() override { deathLinks_.unlinkAll(this); }

  const std::string descriptor_;
  binder_host::DeathLinks deathLinks_;
};

}  // namespace binder_test
