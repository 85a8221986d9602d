// A proxy: the AIBinder of an object that lives in another process, reached over a Connection.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "binder_internal.h"

namespace binder_transport {

class Connection;

class RemoteBinder final : public AIBinder {
 public:
  // Made only by Connection, which keeps the one-proxy-per-node table. `descriptor` may be
  // empty (unknown: asked from the object when a class is associated).
  RemoteBinder(std::shared_ptr<Connection> connection, uint64_t node, std::string descriptor);

  [[nodiscard]] bool isRemote() const override { return true; }
  std::string interfaceDescriptor() const override;

  [[nodiscard]] binder_status_t transact(transaction_code_t code, AParcel* request, AParcel* reply,
                                         binder_flags_t flags) override;
  [[nodiscard]] bool isAlive() const override;
  [[nodiscard]] binder_status_t ping() override;
  [[nodiscard]] binder_status_t linkToDeath(AIBinder_DeathRecipient* recipient,
                                            void* cookie) override;
  [[nodiscard]] binder_status_t unlinkToDeath(AIBinder_DeathRecipient* recipient,
                                              void* cookie) override;
  // Dumping across processes needs descriptor passing, which this transport does not do.
  [[nodiscard]] binder_status_t dump(int fd, const char** args, uint32_t numArgs) override;

  const std::shared_ptr<Connection>& connection() const { return connection_; }
  uint64_t node() const { return node_; }

  // Learns the descriptor from an object entry if it was not known yet.
  void learnDescriptor(const std::string& descriptor) const;
  // Runs each linked death recipient once (onBinderDied, then onUnlinked); later links fail with
  // STATUS_DEAD_OBJECT. Call with no lock held, never on a caller's stack.
  void notifyDied();

  // Times this process received the node; guarded by the connection's lock.
  uint32_t received = 0;

 protected:
  ~RemoteBinder() override;
  // Accepts a class whose descriptor is the remote object's, asking the object when unknown.
  [[nodiscard]] bool canAssociate(const AIBinder_Class* clazz) const override;

 private:
  std::string fetchDescriptor() const;

  const std::shared_ptr<Connection> connection_;
  const uint64_t node_;
  mutable std::mutex descriptor_mu_;
  mutable std::string descriptor_;
  // The in-process core's death bookkeeping, as every binder that can die uses it. Links end
  // exactly once: by death, by unlinkToDeath (or deleting the recipient), or when this proxy is
  // destroyed; each end runs onUnlinked.
  binder_host::DeathLinks death_links_;
};

}  // namespace binder_transport
