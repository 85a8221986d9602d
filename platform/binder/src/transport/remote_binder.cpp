/*
 * Forwards each operation on a binder object in another process as a transaction on a shared
 * connection, addressed by the object's node number. Pings, dumps and descriptor queries take the
 * same route as ordinary calls, with reserved codes and flags 0. Death links are kept locally and
 * fire through notifyDied. The descriptor may start empty; it is filled in once, under its own
 * mutex, either by learnDescriptor or when a class is first associated.
 */
#include "remote_binder.h"

#include "trace.h"

#include <utility>

#include "connection.h"
#include "parcel_internal.h"

namespace binder_transport {

RemoteBinder::RemoteBinder(std::shared_ptr<Connection> connection, uint64_t node,
                           std::string descriptor)
    : AIBinder(nullptr),
      connection_(std::move(connection)),
      node_(node),
      descriptor_(std::move(descriptor)) {}

RemoteBinder::~RemoteBinder() {
  // Members are destroyed only after this body, so connection_ still keeps the connection alive
  // during the call.
  connection_->proxyGone(this, node_);
  death_links_.unlinkAll(this);
}

std::string RemoteBinder::interfaceDescriptor() const {
  std::lock_guard<std::mutex> lock(descriptor_mu_);
  return descriptor_;
}

void RemoteBinder::learnDescriptor(const std::string& descriptor) const {
  if (descriptor.empty()) return;
  std::lock_guard<std::mutex> lock(descriptor_mu_);
  // The first non-empty descriptor wins, so threads that fetched it at the same time cannot
  // overwrite each other.
  if (descriptor_.empty()) descriptor_ = descriptor;
}

binder_status_t RemoteBinder::transact(transaction_code_t code, AParcel* request, AParcel* reply,
                                       binder_flags_t flags) {
  // --- wire trace (trace.h): the call as sent and the reply as received -------------------
  if (binder_host::tracing()) {
    const uint64_t call = binder_host::traceCallNumber();
    // One copy serves both records, so they carry the same name even if the descriptor is learned
    // during the call. It may be empty, since tracing does not ask the object.
    const std::string descriptor = interfaceDescriptor();
    const pid_t peer = connection_->peer().pid;
    binder_host::trace({binder_host::TraceDirection::kOut, binder_host::TraceWhat::kCall, call,
                        peer, descriptor, code, flags, 0, request->data(), request->dataSize()});
    const binder_status_t status = connection_->transact(node_, code, *request, reply, flags);
    if ((flags & FLAG_ONEWAY) == 0) {
      // After a failure the reply is not read: the record carries the status with a null pointer
      // and size 0.
      const bool data = status == STATUS_OK;
      binder_host::trace({binder_host::TraceDirection::kIn, binder_host::TraceWhat::kReply, call,
                          peer, descriptor, code, flags, status, data ? reply->data() : nullptr,
                          data ? reply->dataSize() : 0});
    }
    return status;
  }
  // --- end of wire trace ----------------------------------------------------------------
  return connection_->transact(node_, code, *request, reply, flags);
}

bool RemoteBinder::isAlive() const { return connection_->checkAlive(); }

binder_status_t RemoteBinder::ping() {
  AParcel request;
  AParcel reply;
  return connection_->transact(node_, binder_host::kPingTransaction, request, &reply, 0);
}

binder_status_t RemoteBinder::linkToDeath(AIBinder_DeathRecipient* recipient, void* cookie) {
  if (recipient == nullptr) return STATUS_UNEXPECTED_NULL;
  // If death comes after this check, death_links_ itself refuses the link once notifyDied has run.
  if (!connection_->checkAlive()) return STATUS_DEAD_OBJECT;
  return death_links_.link(this, recipient, cookie);
}

binder_status_t RemoteBinder::unlinkToDeath(AIBinder_DeathRecipient* recipient, void* cookie) {
  if (recipient == nullptr) return STATUS_UNEXPECTED_NULL;
  return death_links_.unlink(this, recipient, cookie);
}

void RemoteBinder::notifyDied() { death_links_.notifyDied(this); }

binder_status_t RemoteBinder::dump(int fd, const char** args, uint32_t numArgs) {
  // The owner writes into its own duplicate of `fd`, passed with the request.
  AParcel request;
  if (binder_status_t status = binder_host::writeDumpRequest(&request, fd, args, numArgs);
      status != STATUS_OK) {
    return status;
  }
  AParcel reply;
  return connection_->transact(node_, binder_host::kDumpTransaction, request, &reply, 0);
}

std::string RemoteBinder::fetchDescriptor() const {
  AParcel request;
  AParcel reply;
  if (connection_->transact(node_, binder_host::kInterfaceTransaction, request, &reply, 0) !=
      STATUS_OK) {
    return std::string();
  }
  // Reading must start at the beginning of the reply.
  reply.setPosition(0);
  std::string descriptor;
  bool is_null = false;
  if (binder_host::readString16(&reply, &descriptor, &is_null) != STATUS_OK || is_null) {
    return std::string();
  }
  return descriptor;
}

bool RemoteBinder::canAssociate(const AIBinder_Class* clazz) const {
  std::string descriptor = interfaceDescriptor();
  if (descriptor.empty()) {
    // No lock is held during this round trip. A failed fetch gives an empty string, which
    // learnDescriptor ignores, so this association is refused and the next attempt asks again.
    descriptor = fetchDescriptor();
    learnDescriptor(descriptor);
  }
  return !descriptor.empty() && descriptor == clazz->descriptor;
}

}  // namespace binder_transport
