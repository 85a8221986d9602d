// The object tables of a connection (connection.h, "Object tables"): the nodes this process sent
// to the peer and the proxies it holds of the peer's objects, the translation of the objects of
// a parcel into a frame's object table and back, and the reference counts (DEC_REFS) that keep
// both sides' tables in step.
#include "connection.h"

#include <algorithm>
#include <utility>

#include "holders.h"

namespace binder_transport {

using binder_base::kBinderSlotSize;
using binder_base::MutexLock;
using binder_base::UniqueFd;

using binder_host::ParcelObject;
using binder_host::StrongBinder;

namespace {

// Whether the object entries sit on whole, 4-aligned, increasing, non-overlapping slots.
[[nodiscard]] bool slotsWellFormed(size_t dataSize, const std::vector<WireObject>& wire) {
  size_t freeFrom = 0;
  for (const WireObject& object : wire) {
    const size_t offset = object.offset;
    if (offset % 4 != 0 || offset < freeFrom || offset > dataSize ||
        dataSize - offset < kBinderSlotSize) {
      return false;
    }
    freeFrom = offset + kBinderSlotSize;
  }
  return true;
}

// Rewrites a received slot for the object now standing in it.
void rewriteSlot(uint8_t* slot, const AIBinder* binder) {
  binder_host::BinderSlot fields = binder_host::decodeBinderSlot(slot);
  fields.type =
      binder->isRemote() ? binder_host::kBinderTypeHandle : binder_host::kBinderTypeBinder;
  fields.flags = 0;
  fields.handle = 0;
  fields.cookie = 0;
  fields.stability = binder->stability();
  binder_host::encodeBinderSlot(fields, slot);
}

}  // namespace

// =================================================================================================
// Object tables

void Connection::countObjects(size_t* nodes, size_t* proxies) const {
  MutexLock lock(mutex_);
  *nodes += nodes_.size();
  *proxies += proxies_.size();
}

binder_status_t Connection::exportObjects(const AParcel& parcel, FrameKind kind, bool oneway,
                                          std::vector<WireObject>* out,
                                          std::vector<int>* descriptors) {
  const std::vector<ParcelObject>& objects = parcel.objects();
  const std::vector<binder_host::ParcelDescriptor>& parcelDescriptors = parcel.descriptors();
  if (parcelDescriptors.size() > kMaxDescriptorsPerFrame) {
    return STATUS_FDS_NOT_ALLOWED;
  }
  out->assign(objects.size(), WireObject{});
  descriptors->clear();
  if (!parcelDescriptors.empty()) {
    // Descriptor entries join the table in slot order; `objects` keep their indices below.
    std::vector<WireObject> merged;
    merged.reserve(objects.size() + parcelDescriptors.size());
    size_t o = 0;
    for (const binder_host::ParcelDescriptor& d : parcelDescriptors) {
      for (; o < objects.size() && objects[o].offset < d.offset; ++o) merged.emplace_back();
      WireObject wire;
      wire.offset = static_cast<uint32_t>(d.offset);
      wire.owner = ObjectOwner::kFileDescriptor;
      merged.push_back(std::move(wire));
      descriptors->push_back(d.fd.get());
    }
    for (; o < objects.size(); ++o) merged.emplace_back();
    out->swap(merged);
  }
  // {index in objects, index in *out} of entries that register a node of ours.
  std::vector<std::pair<size_t, size_t>> sentNodes;
  size_t entry = 0;
  for (size_t i = 0; i < objects.size(); ++i, ++entry) {
    while ((*out)[entry].owner == ObjectOwner::kFileDescriptor) ++entry;
    const AIBinder* binder = objects[i].binder.get();
    WireObject& wire = (*out)[entry];
    wire.offset = static_cast<uint32_t>(objects[i].offset);
    const auto* proxy = dynamic_cast<const binder_host::ProxyBinder*>(binder);
    if (proxy != nullptr && proxy->channel() == this) {
      wire.owner = ObjectOwner::kReceiverNode;  // the peer's own object, going home
      wire.nodeId = proxy->handle();
      continue;
    }
    wire.owner = ObjectOwner::kSenderNode;
    wire.descriptor = binder->interfaceDescriptor();
    sentNodes.emplace_back(i, entry);
  }
  const bool fits = kind == FrameKind::kTransaction ? transactionFits(parcel.dataSize(), *out)
                                                    : replyFits(parcel.dataSize(), *out);
  if (!fits) return STATUS_FAILED_TRANSACTION;
  if (oneway) {
    const binder_status_t room = reserveOnewayRoom(transactionFrameSize(parcel.dataSize(), *out));
    if (room != STATUS_OK) return room;
  }

  // Nothing to count: the caller's own send finds a dead connection soon enough.
  if (sentNodes.empty()) return STATUS_OK;
  MutexLock lock(mutex_);
  if (dead_) return STATUS_DEAD_OBJECT;
  for (const auto& [i, at] : sentNodes) {
    AIBinder* binder = objects[i].binder.get();
    auto known = nodeIds_.find(binder);
    uint64_t id = 0;
    if (known != nodeIds_.end()) {
      id = known->second;
      ++nodes_[id].count;
    } else {
      id = nextNodeId_++;
      nodes_.emplace(id, Node{StrongBinder::retain(binder), 1});
      nodeIds_.emplace(binder, id);
      RemoteHolders::instance().add(binder);
    }
    (*out)[at].nodeId = id;
  }
  return STATUS_OK;
}

const char* Connection::routeDecRefs(const DecRefsFrame& d, ReadTurn* turn) {
  auto node = nodes_.find(d.nodeId);
  if (node == nodes_.end() || node->second.count < d.count) {
    return "a DEC_REFS beyond what was sent";
  }
  node->second.count -= d.count;
  if (node->second.count > 0) return nullptr;
  nodeIds_.erase(node->second.binder.get());
  RemoteHolders::instance().remove(node->second.binder.get());
  turn->released.push_back(std::move(node->second.binder));
  nodes_.erase(node);
  return nullptr;
}

StrongBinder Connection::localNode(uint64_t id) const {
  auto node = nodes_.find(id);
  return node == nodes_.end() ? StrongBinder() : node->second.binder;
}

bool Connection::importObjects(binder_base::ParcelBytes* data, const std::vector<WireObject>& wire,
                               std::vector<UniqueFd> received, std::vector<ParcelObject>* out,
                               std::vector<binder_host::ParcelDescriptor>* descriptorsOut,
                               std::vector<StrongBinder>* released) {
  if (!slotsWellFormed(data->size(), wire)) return false;
  // First every check that can fail, so that a refused table leaves no proxy behind.
  std::vector<StrongBinder> binders(wire.size());
  bool valid = true;
  for (size_t i = 0; i < wire.size() && valid; ++i) {
    const WireObject& object = wire[i];
    if (object.owner == ObjectOwner::kFileDescriptor) {
      // The frame reader matched the count; the sender must have written a descriptor slot.
      valid = binder_host::decodeBinderSlot(data->data() + object.offset).type ==
              binder_host::kBinderTypeFd;
    } else if (object.owner == ObjectOwner::kReceiverNode) {
      binders[i] = localNode(object.nodeId);
      valid = static_cast<bool>(binders[i]);  // else forged, or no longer held by the peer
    } else {
      valid = object.nodeId != 0;  // ids start at 1
    }
  }
  if (!valid) {
    for (StrongBinder& binder : binders) {
      if (binder) released->push_back(std::move(binder));
    }
    return false;
  }
  out->clear();
  out->reserve(wire.size() - received.size());
  descriptorsOut->clear();
  descriptorsOut->reserve(received.size());
  size_t nextDescriptor = 0;
  for (size_t i = 0; i < wire.size(); ++i) {
    const WireObject& object = wire[i];
    uint8_t* slot = data->data() + object.offset;
    if (object.owner == ObjectOwner::kFileDescriptor) {
      binder_host::BinderSlot fields;
      fields.type = binder_host::kBinderTypeFd;
      fields.stability = 0;
      binder_host::encodeBinderSlot(fields, slot);
      descriptorsOut->push_back(
          binder_host::ParcelDescriptor{object.offset, std::move(received[nextDescriptor++])});
      continue;
    }
    if (object.owner == ObjectOwner::kSenderNode) {
      const int32_t stability = binder_host::decodeBinderSlot(slot).stability;
      binders[i] = proxyFor(object.nodeId, object.descriptor, stability);
    }
    rewriteSlot(slot, binders[i].get());
    out->push_back(ParcelObject{object.offset, std::move(binders[i])});
  }
  return true;
}

StrongBinder Connection::proxyFor(uint64_t id, const std::string& descriptor, int32_t stability) {
  auto entry = proxies_.find(id);
  if (entry != proxies_.end()) {
    if (StrongBinder existing = entry->second.weak.promote()) {
      ++entry->second.received;
      static_cast<binder_host::ProxyBinder*>(existing.get())->learnDescriptor(descriptor);
      return existing;
    }
    // The old one is being destroyed: its DEC_REFS returns only its own count.
    retiringProxies_[entry->second.proxy] = entry->second.received;
  }
  auto* proxy = new binder_host::ProxyBinder(shared_from_this(), id, descriptor);
  proxy->setStability(stability);
  proxies_[id] = ProxyEntry{binder_host::WeakBinder(proxy), proxy, 1};
  return StrongBinder::adopt(proxy);
}

void Connection::proxyGone(const binder_host::ProxyBinder* proxy, uint64_t node) {
  uint32_t received = 0;
  {
    MutexLock lock(mutex_);
    if (auto entry = proxies_.find(node); entry != proxies_.end() && entry->second.proxy == proxy) {
      received = entry->second.received;
      proxies_.erase(entry);
    } else if (auto retiring = retiringProxies_.find(proxy); retiring != retiringProxies_.end()) {
      received = retiring->second;
      retiringProxies_.erase(retiring);
    }
    if (dead_ || received == 0) return;
  }
  sendOrKill(OutgoingFrame(encodeDecRefs(node, received)));
}

}  // namespace binder_transport
