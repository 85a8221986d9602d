// AParcel, the class: the byte layout of the platform parcel, its binder and descriptor slots
// and their tables, and the string and interface-token items the platform itself writes and
// reads. The NDK's C API over it (AParcel_*) is in parcel_api.cpp, the item helpers both share
// in parcel_items.h.

#include "parcel_internal.h"
#include "parcel_items.h"
#include "status_internal.h"
#include "utf16.h"

#include <android/binder_host.h>
#include <android/binder_parcel_platform.h>

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the parcel layout is little-endian and is copied to and from host memory");

using binder_base::kBinderSlotSize;
using binder_host::kMaxParcelSize;
using binder_host::padTo4;
using binder_host::ParcelObject;
using binder_host::StrongBinder;

// =================================================================================================
// Binder slots

namespace binder_host {

void encodeBinderSlot(const BinderSlot& slot, uint8_t out[kBinderSlotSize]) {
  std::memcpy(out + 0, &slot.type, 4);
  std::memcpy(out + 4, &slot.flags, 4);
  std::memcpy(out + 8, &slot.handle, 8);
  std::memcpy(out + 16, &slot.cookie, 8);
  std::memcpy(out + 24, &slot.stability, 4);
}

BinderSlot decodeBinderSlot(const uint8_t in[kBinderSlotSize]) {
  BinderSlot slot;
  std::memcpy(&slot.type, in + 0, 4);
  std::memcpy(&slot.flags, in + 4, 4);
  std::memcpy(&slot.handle, in + 8, 8);
  std::memcpy(&slot.cookie, in + 16, 8);
  std::memcpy(&slot.stability, in + 24, 4);
  return slot;
}

}  // namespace binder_host

// =================================================================================================
// AParcel members

AParcel::~AParcel() { clear(); }

void AParcel::reset() {
  clear();
  target_ = nullptr;
  wireFormat_ = binder_host::WireFormat::kHost;
  resolver_.reset();
  sensitive_ = false;
  onewayReply_ = false;
}

void AParcel::clear() {
  // Release the objects last: a destruction callback must not see a half-cleared parcel.
  std::vector<ParcelObject> objects = std::move(objects_);
  objects_.clear();
  descriptors_.clear();
  if (sensitive_) std::fill(data_.begin(), data_.end(), uint8_t{0});
  data_.clear();
  size_ = 0;
  slotsEnd_ = 0;
  position_ = 0;
}

// In an RPC parcel a binder object is int32 1, its u64 address and int32 stability (a null one
// int32 0 and int32 0), a descriptor int32 2 and its int32 index among the message's.
namespace {
constexpr size_t kRpcBinderSize = 16;
constexpr size_t kRpcNullBinderSize = 8;
constexpr size_t kRpcDescriptorSize = 8;
constexpr int32_t kRpcDescriptorType = 2;
// An object of this process that no mark declared goes out as a host build's.
int32_t rpcStability(const AIBinder* binder) {
  const int32_t declared = binder->declaredStability();
  return declared != binder_host::kStabilityUndeclared ? declared : binder_host::kStabilitySystem;
}
}  // namespace

size_t AParcel::binderSlotSize() const {
  return wireFormat_ == binder_host::WireFormat::kRpc ? kRpcBinderSize : kBinderSlotSize;
}

size_t AParcel::descriptorSlotSize() const {
  return wireFormat_ == binder_host::WireFormat::kRpc ? kRpcDescriptorSize : kBinderSlotSize;
}

void AParcel::dropObjectsOverlapping(size_t begin, size_t end) {
  auto overlapsWithin = [&](size_t slotSize) {
    return
        [=](const auto& object) { return object.offset < end && object.offset + slotSize > begin; };
  };
  if (!objects_.empty()) {
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), overlapsWithin(binderSlotSize())),
        objects_.end());
  }
  if (!descriptors_.empty()) {
    descriptors_.erase(std::remove_if(descriptors_.begin(), descriptors_.end(),
                                      overlapsWithin(descriptorSlotSize())),
                       descriptors_.end());
  }
}

namespace {
constexpr size_t kInitialParcelCapacity = 128;
}  // namespace

bool AParcel::reserveRoom(size_t end) {
  if (end <= data_.size()) return true;
  // Most parcels are small: one allocation for them, and fewer regrowths for the others.
  const size_t doubled = data_.size() < kMaxParcelSize / 2 ? 2 * data_.size() : kMaxParcelSize;
  const size_t room = std::max({end, doubled, kInitialParcelCapacity});
  try {
    data_.resize(room);  // not filled: the bytes past size_ are written before they are data
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

uint8_t* AParcel::writeInPlaceSlowly(size_t size) {
  if (size == 0 || size > kMaxParcelSize) return nullptr;
  const size_t padded = padTo4(size);
  if (position_ > kMaxParcelSize - padded) return nullptr;
  const size_t end = position_ + padded;
  if (!reserveRoom(end)) return nullptr;
  // Every caller writes its `size` bytes and the padding is zeroed below, so only a gap between
  // the data and the position needs zeros.
  if (position_ > size_) std::memset(data_.data() + size_, 0, position_ - size_);
  dropObjectsOverlapping(position_, end);
  uint8_t* out = data_.data() + position_;
  std::memset(out + size, 0, padded - size);
  position_ = end;
  size_ = std::max(size_, end);
  return out;
}

binder_status_t AParcel::writeBytesSlowly(const void* bytes, size_t size) {
  uint8_t* out = writeInPlaceSlowly(size);
  if (out == nullptr) return STATUS_NO_MEMORY;
  std::memcpy(out, bytes, size);
  return STATUS_OK;
}

binder_status_t AParcel::writeBinder(AIBinder* binder) {
  // Slots sit on 4-byte boundaries so that the table can be checked when a parcel arrives.
  if (position_ % 4 != 0) return STATUS_BAD_VALUE;
  if (wireFormat_ == binder_host::WireFormat::kRpc) return writeRpcBinder(binder);

  binder_host::BinderSlot slot;
  if (binder != nullptr) {
    slot.type =
        binder->isRemote() ? binder_host::kBinderTypeHandle : binder_host::kBinderTypeBinder;
    slot.stability = binder->stability();
    try {
      objects_.reserve(objects_.size() + 1);  // so that recording it below cannot fail
    } catch (const std::bad_alloc&) {
      return STATUS_NO_MEMORY;
    }
  }

  const size_t offset = position_;
  uint8_t* out = writeInPlace(kBinderSlotSize);
  if (out == nullptr) return STATUS_NO_MEMORY;
  binder_host::encodeBinderSlot(slot, out);
  if (binder == nullptr) return STATUS_OK;

  auto at = std::lower_bound(objects_.begin(), objects_.end(), offset,
                             [](const ParcelObject& o, size_t value) { return o.offset < value; });
  objects_.insert(at, ParcelObject{offset, StrongBinder::retain(binder)});
  slotsEnd_ = std::max(slotsEnd_, offset + kBinderSlotSize);
  return STATUS_OK;
}

binder_status_t AParcel::readBinder(StrongBinder* out) const {
  if (wireFormat_ == binder_host::WireFormat::kRpc) return readRpcBinder(out);
  if (bytesLeft() < kBinderSlotSize) return STATUS_NOT_ENOUGH_DATA;

  auto at = std::lower_bound(objects_.begin(), objects_.end(), position_,
                             [](const ParcelObject& o, size_t value) { return o.offset < value; });
  if (at != objects_.end() && at->offset == position_) {
    *out = at->binder;
    position_ += kBinderSlotSize;
    return STATUS_OK;
  }

  const binder_host::BinderSlot slot = binder_host::decodeBinderSlot(data_.data() + position_);
  const bool isNullSlot =
      slot.type == binder_host::kBinderTypeBinder && slot.handle == 0 && slot.cookie == 0;
  if (!isNullSlot) return STATUS_BAD_TYPE;
  *out = StrongBinder();
  position_ += kBinderSlotSize;
  return STATUS_OK;
}

// The RPC layout: the address is the session's to fill in when the parcel is sent.
binder_status_t AParcel::writeRpcBinder(AIBinder* binder) {
  int32_t words[4] = {0, 0, 0, 0};
  size_t size = kRpcNullBinderSize;
  if (binder != nullptr) {
    words[0] = 1;
    words[3] = rpcStability(binder);
    size = kRpcBinderSize;
    try {
      objects_.reserve(objects_.size() + 1);
    } catch (const std::bad_alloc&) {
      return STATUS_NO_MEMORY;
    }
  }
  const size_t offset = position_;
  uint8_t* out = writeInPlace(size);
  if (out == nullptr) return STATUS_NO_MEMORY;
  std::memcpy(out, words, size);
  if (binder == nullptr) return STATUS_OK;
  auto at = std::lower_bound(objects_.begin(), objects_.end(), offset,
                             [](const ParcelObject& o, size_t value) { return o.offset < value; });
  objects_.insert(at, ParcelObject{offset, StrongBinder::retain(binder)});
  return STATUS_OK;
}

binder_status_t AParcel::readRpcBinder(StrongBinder* out) const {
  if (bytesLeft() < kRpcNullBinderSize) return STATUS_NOT_ENOUGH_DATA;
  // Written here: the object is in the table.
  auto at = std::lower_bound(objects_.begin(), objects_.end(), position_,
                             [](const ParcelObject& o, size_t value) { return o.offset < value; });
  if (at != objects_.end() && at->offset == position_) {
    *out = at->binder;
    position_ += kRpcBinderSize;
    return STATUS_OK;
  }
  int32_t present = 0;
  std::memcpy(&present, data_.data() + position_, sizeof(present));
  if ((present & 1) == 0) {
    int32_t stability = 0;
    std::memcpy(&stability, data_.data() + position_ + 4, sizeof(stability));
    if (stability != binder_host::kStabilityUndeclared) return STATUS_BAD_TYPE;
    *out = StrongBinder();
    position_ += kRpcNullBinderSize;
    return STATUS_OK;
  }
  // Received: the session resolves the address.
  if (bytesLeft() < kRpcBinderSize) return STATUS_NOT_ENOUGH_DATA;
  if (resolver_ == nullptr) return STATUS_BAD_TYPE;
  uint64_t address = 0;
  int32_t stability = 0;
  std::memcpy(&address, data_.data() + position_ + 4, sizeof(address));
  std::memcpy(&stability, data_.data() + position_ + 12, sizeof(stability));
  if (binder_status_t status = resolver_->binderEntering(address, stability, out);
      status != STATUS_OK) {
    return status;
  }
  position_ += kRpcBinderSize;
  return STATUS_OK;
}

binder_status_t AParcel::writeDescriptor(int fd) {
  if (position_ % 4 != 0) return STATUS_BAD_VALUE;
  binder_base::UniqueFd held(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (!held) return STATUS_BAD_VALUE;
  try {
    descriptors_.reserve(descriptors_.size() + 1);  // so that recording it below cannot fail
  } catch (const std::bad_alloc&) {
    return STATUS_NO_MEMORY;
  }
  const size_t offset = position_;
  uint8_t* out = writeInPlace(descriptorSlotSize());
  if (out == nullptr) return STATUS_NO_MEMORY;
  if (wireFormat_ == binder_host::WireFormat::kRpc) {
    // The index among the message's descriptors is the session's to fill in.
    const int32_t words[2] = {kRpcDescriptorType, 0};
    std::memcpy(out, words, sizeof(words));
  } else {
    binder_host::BinderSlot slot;
    slot.type = binder_host::kBinderTypeFd;
    binder_host::encodeBinderSlot(slot, out);
  }
  auto at = std::lower_bound(
      descriptors_.begin(), descriptors_.end(), offset,
      [](const binder_host::ParcelDescriptor& d, size_t value) { return d.offset < value; });
  descriptors_.insert(at, binder_host::ParcelDescriptor{offset, std::move(held)});
  slotsEnd_ = std::max(slotsEnd_, offset + kBinderSlotSize);
  return STATUS_OK;
}

binder_status_t AParcel::readDescriptor(binder_base::UniqueFd* out) const {
  if (bytesLeft() < descriptorSlotSize()) return STATUS_NOT_ENOUGH_DATA;
  auto at = std::lower_bound(
      descriptors_.begin(), descriptors_.end(), position_,
      [](const binder_host::ParcelDescriptor& d, size_t value) { return d.offset < value; });
  if (at == descriptors_.end() || at->offset != position_) return STATUS_BAD_TYPE;
  binder_base::UniqueFd copy(::fcntl(at->fd.get(), F_DUPFD_CLOEXEC, 0));
  if (!copy) return STATUS_NO_MEMORY;  // out of descriptors
  *out = std::move(copy);
  position_ += descriptorSlotSize();
  return STATUS_OK;
}

binder_status_t AParcel::appendFrom(const AParcel& from, size_t start, size_t size) {
  if (start > from.dataSize() || size > from.dataSize() - start) return STATUS_BAD_VALUE;
  if (size == 0) return STATUS_OK;

  // Objects and descriptors whose whole slot lies in the range come along, at their new offsets
  // (only between parcels of one layout).
  auto inRange = [&](size_t offset) {
    return offset >= start && offset + from.binderSlotSize() <= start + size;
  };
  std::vector<ParcelObject> copied;
  for (const ParcelObject& object : from.objects_) {
    if (inRange(object.offset))
      copied.push_back(ParcelObject{object.offset - start, object.binder});
  }
  std::vector<binder_host::ParcelDescriptor> copiedDescriptors;
  for (const binder_host::ParcelDescriptor& descriptor : from.descriptors_) {
    if (!inRange(descriptor.offset)) continue;
    binder_base::UniqueFd copy(::fcntl(descriptor.fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!copy) return STATUS_NO_MEMORY;
    copiedDescriptors.push_back({descriptor.offset - start, std::move(copy)});
  }
  const size_t destination = position_;
  if ((!copied.empty() || !copiedDescriptors.empty()) &&
      (destination % 4 != 0 || from.wireFormat_ != wireFormat_)) {
    return STATUS_BAD_VALUE;
  }

  // Copy first: `from` may be this parcel, whose buffer the write below may move.
  const std::vector<uint8_t> bytes(from.data_.begin() + static_cast<ptrdiff_t>(start),
                                   from.data_.begin() + static_cast<ptrdiff_t>(start + size));
  if (destination > kMaxParcelSize - size) return STATUS_NO_MEMORY;
  if (!reserveRoom(destination + size)) return STATUS_NO_MEMORY;
  try {
    objects_.reserve(objects_.size() + copied.size());
    descriptors_.reserve(descriptors_.size() + copiedDescriptors.size());
  } catch (const std::bad_alloc&) {
    return STATUS_NO_MEMORY;
  }
  // The platform appends the bytes exactly, without padding.
  dropObjectsOverlapping(destination, destination + size);
  if (destination > size_) std::memset(data_.data() + size_, 0, destination - size_);
  std::memcpy(data_.data() + destination, bytes.data(), size);
  position_ = destination + size;
  size_ = std::max(size_, position_);

  for (ParcelObject& object : copied) {
    object.offset += destination;
    slotsEnd_ = std::max(slotsEnd_, object.offset + kBinderSlotSize);
    objects_.push_back(std::move(object));
  }
  std::sort(objects_.begin(), objects_.end(),
            [](const ParcelObject& a, const ParcelObject& b) { return a.offset < b.offset; });
  for (binder_host::ParcelDescriptor& descriptor : copiedDescriptors) {
    descriptor.offset += destination;
    slotsEnd_ = std::max(slotsEnd_, descriptor.offset + kBinderSlotSize);
    descriptors_.push_back(std::move(descriptor));
  }
  std::sort(descriptors_.begin(), descriptors_.end(),
            [](const auto& a, const auto& b) { return a.offset < b.offset; });
  return STATUS_OK;
}

binder_status_t AParcel::adopt(binder_base::ParcelBytes bytes, std::vector<ParcelObject> objects,
                               std::vector<binder_host::ParcelDescriptor> descriptors) {
  if (bytes.size() > kMaxParcelSize) return STATUS_BAD_VALUE;
  // Both tables in offset order at once, so that a binder slot cannot overlap a descriptor's.
  size_t nextFree = 0;
  size_t o = 0;
  size_t d = 0;
  while (o < objects.size() || d < descriptors.size()) {
    const bool isObject = d == descriptors.size() ||
                          (o < objects.size() && objects[o].offset < descriptors[d].offset);
    const size_t offset = isObject ? objects[o].offset : descriptors[d].offset;
    const size_t slotSize = isObject ? binderSlotSize() : descriptorSlotSize();
    const bool fits = offset % 4 == 0 && offset >= nextFree && offset <= bytes.size() &&
                      bytes.size() - offset >= slotSize;
    if (!fits) return STATUS_BAD_VALUE;
    if (wireFormat_ == binder_host::WireFormat::kRpc) {
      int32_t type = 0;
      std::memcpy(&type, bytes.data() + offset, sizeof(type));
      if (isObject ? (!objects[o].binder || type != 1)
                   : (!descriptors[d].fd || type != kRpcDescriptorType)) {
        return STATUS_BAD_VALUE;
      }
      isObject ? ++o : ++d;
      nextFree = offset + slotSize;
      continue;
    }
    const uint32_t type = binder_host::decodeBinderSlot(bytes.data() + offset).type;
    if (isObject) {
      if (!objects[o].binder) return STATUS_BAD_VALUE;
      if (type != binder_host::kBinderTypeBinder && type != binder_host::kBinderTypeHandle) {
        return STATUS_BAD_VALUE;
      }
      ++o;
    } else {
      if (!descriptors[d].fd || type != binder_host::kBinderTypeFd) return STATUS_BAD_VALUE;
      ++d;
    }
    nextFree = offset + slotSize;
  }
  std::vector<ParcelObject> old = std::move(objects_);
  data_ = std::move(bytes);
  size_ = data_.size();
  objects_ = std::move(objects);
  descriptors_ = std::move(descriptors);
  slotsEnd_ = nextFree;  // the end of the last slot of either table
  position_ = 0;
  return STATUS_OK;
}

// =================================================================================================
// Strings and the interface token

namespace binder_host {

binder_status_t writeString16(AParcel* parcel, const char* utf8, size_t size) {
  return appendString16(parcel, utf8, size);
}

}  // namespace binder_host

namespace binder_host {

binder_status_t readString16(const AParcel* parcel, std::string* utf8, bool* isNull) {
  PositionGuard guard(parcel);
  String16Item item;
  if (binder_status_t status = readString16Item(parcel, &item); status != STATUS_OK) {
    return guard.fail(status);
  }
  *isNull = item.isNull;
  utf8->clear();
  if (item.isNull) return guard.succeed();
  try {
    utf8->resize(item.utf8Size);
  } catch (const std::bad_alloc&) {
    return guard.fail(STATUS_NO_MEMORY);
  }
  convertUtf16ToUtf8(item.units, item.unitCount, item.utf8Size, utf8->data());
  return guard.succeed();
}

namespace {
constexpr int32_t kStrictModePenaltyGather = static_cast<int32_t>(0x80000000u);
constexpr int32_t kWorkSourceUnset = -1;
constexpr int32_t kVendorTokenHeader = static_cast<int32_t>(packChars('V', 'N', 'D', 'R'));
}  // namespace

namespace {

// Policy, work source and header before the descriptor.
constexpr size_t kTokenHeaderSize = 12;

// The bytes of the token naming `descriptor`, encoded once per descriptor (and thread): a
// class's descriptor never changes, and the UTF-16 conversion would otherwise run on every call.
// A descriptor that cannot be encoded: the failure of writing it.
[[nodiscard]] binder_status_t encodedToken(const std::string& descriptor,
                                           const std::vector<uint8_t>** token) {
  struct Cached {
    std::string descriptor;
    std::vector<uint8_t> token;
  };
  thread_local Cached cache[4];
  thread_local size_t next = 0;
  for (const Cached& entry : cache) {
    if (!entry.token.empty() && entry.descriptor == descriptor) {
      *token = &entry.token;
      return STATUS_OK;
    }
  }
  AParcel scratch;
  binder_status_t status = writeValue(&scratch, kStrictModePenaltyGather);
  if (status == STATUS_OK) status = writeValue(&scratch, kWorkSourceUnset);
  if (status == STATUS_OK) status = writeValue(&scratch, kVendorTokenHeader);
  if (status == STATUS_OK) status = writeString16(&scratch, descriptor.data(), descriptor.size());
  if (status != STATUS_OK) return status;
  Cached& entry = cache[next++ % 4];
  entry.descriptor = descriptor;
  entry.token.assign(scratch.data(), scratch.data() + scratch.dataSize());
  *token = &entry.token;
  return STATUS_OK;
}

}  // namespace

binder_status_t writeInterfaceToken(AParcel* parcel, const std::string& descriptor) {
  // An RPC session's token is the descriptor alone.
  if (parcel->wireFormat() == WireFormat::kRpc) {
    return writeString16(parcel, descriptor.data(), descriptor.size());
  }
  const std::vector<uint8_t>* token = nullptr;
  if (binder_status_t status = encodedToken(descriptor, &token); status != STATUS_OK) {
    return status;
  }
  return parcel->writeBytes(token->data(), token->size());
}

binder_status_t enforceInterfaceToken(const AParcel* parcel, const std::string& descriptor) {
  int32_t policy, workSource, header;
  // An RPC session's token is the descriptor alone; the host's has three words before it.
  if (parcel->wireFormat() != WireFormat::kRpc &&
      (readValue(parcel, &policy) != STATUS_OK || readValue(parcel, &workSource) != STATUS_OK ||
       readValue(parcel, &header) != STATUS_OK || header != kVendorTokenHeader)) {
    return STATUS_BAD_TYPE;
  }
  // The named descriptor matches exactly when its string item holds the bytes the descriptor
  // encodes to (the conversion is one to one), so the bytes are compared without decoding.
  const std::vector<uint8_t>* token = nullptr;
  if (encodedToken(descriptor, &token) != STATUS_OK) return STATUS_BAD_TYPE;
  const size_t nameStart = kTokenHeaderSize;
  int32_t units;
  std::memcpy(&units, token->data() + nameStart, 4);
  const size_t nameBytes = 4 + (static_cast<size_t>(units) + 1) * 2;  // padding not compared
  const uint8_t* named = parcel->readInPlace(nameBytes);
  if (named == nullptr || std::memcmp(named, token->data() + nameStart, nameBytes) != 0) {
    return STATUS_BAD_TYPE;
  }
  return STATUS_OK;
}

}  // namespace binder_host
