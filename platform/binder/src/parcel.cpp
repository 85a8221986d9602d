// AParcel: the byte layout of the platform parcel, its object table, strings, arrays and the
// status header.

#include "parcel_internal.h"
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
  oneway_reply_ = false;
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

namespace {

// Restores a parcel's position unless dismissed: reads that fail part-way leave no trace.
class PositionGuard {
 public:
  explicit PositionGuard(const AParcel* parcel) : parcel_(parcel), start_(parcel->position()) {}
  ~PositionGuard() {
    if (parcel_ != nullptr) parcel_->setPosition(start_);
  }
  [[nodiscard]] binder_status_t fail(binder_status_t status) { return status; }
  [[nodiscard]] binder_status_t succeed() {
    parcel_ = nullptr;
    return STATUS_OK;
  }
  size_t start() const { return start_; }

 private:
  const AParcel* parcel_;
  size_t start_;
};

template <typename T>
binder_status_t writeValue(AParcel* parcel, T value) {
  return parcel->writeItem(value);
}

template <typename T>
binder_status_t readValue(const AParcel* parcel, T* value) {
  return parcel->readItem(value);
}

}  // namespace

// =================================================================================================
// Strings and the interface token

namespace {

// The string item: length, units, terminating zero unit (then padding). In line in
// AParcel_writeString, the path of every string field.
[[nodiscard, gnu::always_inline]] inline binder_status_t appendString16(AParcel* parcel,
                                                                        const char* utf8,
                                                                        size_t size) {
  size_t units;
  if (!binder_host::measureUtf8AsUtf16(utf8, size, &units)) return STATUS_BAD_VALUE;
  if (units >= static_cast<size_t>(INT32_MAX) / 2) return STATUS_BAD_VALUE;

  const size_t textBytes = (units + 1) * 2;
  uint8_t* out = parcel->writeInPlace(4 + textBytes);
  if (out == nullptr) return STATUS_NO_MEMORY;
  const int32_t length = static_cast<int32_t>(units);
  std::memcpy(out, &length, 4);
  binder_host::convertUtf8ToUtf16(utf8, size, units, out + 4);
  std::memset(out + 4 + units * 2, 0, 2);
  return STATUS_OK;
}

}  // namespace

namespace binder_host {

binder_status_t writeString16(AParcel* parcel, const char* utf8, size_t size) {
  return appendString16(parcel, utf8, size);
}

}  // namespace binder_host

namespace {

// A string item read from a parcel, its UTF-16 text checked and measured in UTF-8.
struct String16Item {
  bool isNull = false;
  const uint8_t* units = nullptr;  // in the parcel
  size_t unitCount = 0;
  size_t utf8Size = 0;
};

// Reads the string item at the position. Invalid UTF-16 or a missing terminator:
// STATUS_BAD_VALUE; too short: STATUS_NOT_ENOUGH_DATA. Position unchanged on failure.
[[nodiscard, gnu::always_inline]] inline binder_status_t readString16Item(const AParcel* parcel,
                                                                          String16Item* item) {
  PositionGuard guard(parcel);
  int32_t length;
  if (binder_status_t status = readValue(parcel, &length); status != STATUS_OK) {
    return guard.fail(status);
  }
  if (length == -1) {
    item->isNull = true;
    return guard.succeed();
  }
  if (length < -1) return guard.fail(STATUS_BAD_VALUE);

  const size_t units = static_cast<size_t>(length);
  const uint8_t* text = parcel->readInPlace((units + 1) * 2);
  if (text == nullptr) return guard.fail(STATUS_NOT_ENOUGH_DATA);
  uint16_t terminator;
  std::memcpy(&terminator, text + units * 2, 2);
  if (terminator != 0) return guard.fail(STATUS_BAD_VALUE);
  if (!binder_host::measureUtf16AsUtf8(text, units, &item->utf8Size)) {
    return guard.fail(STATUS_BAD_VALUE);
  }
  item->units = text;
  item->unitCount = units;
  return guard.succeed();
}

}  // namespace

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

// =================================================================================================
// Arrays

namespace {

// Checks the count of an array about to be read. `minBytesPerElement` is the least an element
// takes on the wire; a count the data left cannot hold is refused before any allocator runs.
// Sets *isNull for -1.
[[nodiscard]] binder_status_t readArrayCount(const AParcel* parcel, size_t minBytesPerElement,
                                             int32_t* count, bool* isNull) {
  PositionGuard guard(parcel);
  if (binder_status_t status = readValue(parcel, count); status != STATUS_OK) {
    return guard.fail(status);
  }
  *isNull = *count == -1;
  if (*isNull) return guard.succeed();
  if (*count < -1) return guard.fail(STATUS_BAD_VALUE);
  const size_t needed = padTo4(static_cast<size_t>(*count) * minBytesPerElement);
  if (needed > parcel->bytesLeft()) return guard.fail(STATUS_NO_MEMORY);
  return guard.succeed();
}

// Arrays whose elements are stored back to back (numbers; bytes packed and padded as a whole).
template <typename T>
[[nodiscard]] binder_status_t writePackedArray(AParcel* parcel, const T* array, int32_t length) {
  if (length < -1) return STATUS_BAD_VALUE;
  if (length == -1) return writeValue<int32_t>(parcel, -1);
  if (array == nullptr && length > 0) return STATUS_UNEXPECTED_NULL;

  const size_t payload = static_cast<size_t>(length) * sizeof(T);
  if (payload > kMaxParcelSize - 4) return STATUS_NO_MEMORY;
  uint8_t* out = parcel->writeInPlace(4 + payload);
  if (out == nullptr) return STATUS_NO_MEMORY;
  std::memcpy(out, &length, 4);
  if (payload > 0) std::memcpy(out + 4, array, payload);
  return STATUS_OK;
}

template <typename T>
[[nodiscard]] binder_status_t readPackedArray(const AParcel* parcel, void* arrayData,
                                              bool (*allocator)(void*, int32_t, T**)) {
  if (allocator == nullptr) return STATUS_UNEXPECTED_NULL;
  int32_t length;
  bool isNull;
  if (binder_status_t status = readArrayCount(parcel, sizeof(T), &length, &isNull);
      status != STATUS_OK) {
    return status;
  }
  T* buffer = nullptr;
  if (isNull) return allocator(arrayData, -1, &buffer) ? STATUS_OK : STATUS_UNEXPECTED_NULL;
  if (!allocator(arrayData, length, &buffer)) return STATUS_NO_MEMORY;
  if (length == 0) return STATUS_OK;
  if (buffer == nullptr) return STATUS_NO_MEMORY;

  const size_t payload = static_cast<size_t>(length) * sizeof(T);
  const uint8_t* in = parcel->readInPlace(payload);
  if (in == nullptr) return STATUS_NOT_ENOUGH_DATA;  // checked by readArrayCount already
  std::memcpy(buffer, in, payload);
  return STATUS_OK;
}

// Arrays with one 4-byte item per element, written by `writeElement(out, index)`.
template <typename WriteElement>
[[nodiscard]] binder_status_t writeWordArray(AParcel* parcel, bool hasData, int32_t length,
                                             WriteElement writeElement) {
  if (length < -1) return STATUS_BAD_VALUE;
  if (length == -1) return writeValue<int32_t>(parcel, -1);
  if (!hasData && length > 0) return STATUS_UNEXPECTED_NULL;

  const size_t payload = static_cast<size_t>(length) * 4;
  if (payload > kMaxParcelSize - 4) return STATUS_NO_MEMORY;
  uint8_t* out = parcel->writeInPlace(4 + payload);
  if (out == nullptr) return STATUS_NO_MEMORY;
  std::memcpy(out, &length, 4);
  for (int32_t i = 0; i < length; ++i) {
    const uint32_t word = writeElement(static_cast<size_t>(i));
    std::memcpy(out + 4 + 4 * static_cast<size_t>(i), &word, 4);
  }
  return STATUS_OK;
}

// State handed through AParcel_readString to read element `index` of a string array.
struct StringElementTarget {
  void* arrayData;
  size_t index;
  AParcel_stringArrayElementAllocator elementAllocator;
};

[[nodiscard]] bool allocateStringElement(void* target, int32_t length, char** buffer) {
  auto* element = static_cast<StringElementTarget*>(target);
  return element->elementAllocator(element->arrayData, element->index, length, buffer);
}

}  // namespace

// =================================================================================================
// C API: lifetime and position

AParcel* AParcel_create() { return new (std::nothrow) AParcel(); }

void AParcel_delete(AParcel* parcel) {
  if (!binder_host::keepOnewayReply(parcel)) delete parcel;
}

namespace binder_host {
namespace {

// Under AddressSanitizer every reply is a fresh allocation, so that a use after
// AParcel_delete is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepOnewayReplies = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepOnewayReplies = false;
#else
constexpr bool kKeepOnewayReplies = true;
#endif
#else
constexpr bool kKeepOnewayReplies = true;
#endif

// A reply that grew beyond this (a local oneway call's stub wrote into it) is not kept.
constexpr size_t kMaxKeptReplyRoom = 4096;

// Trivially destructible, so that it can be used while the thread's destructors run; the
// holder below frees what it keeps when the thread ends, and from then on keeps nothing.
struct KeptReply {
  AParcel* parcel = nullptr;
  bool closed = false;
};
thread_local KeptReply tKeptReply;
struct KeptReplyHolder {
  ~KeptReplyHolder() {
    tKeptReply.closed = true;
    delete tKeptReply.parcel;
    tKeptReply.parcel = nullptr;
  }
};
thread_local KeptReplyHolder tKeptReplyHolder;

}  // namespace

AParcel* takeOnewayReply() {
  AParcel* parcel = nullptr;
  if (tKeptReply.parcel != nullptr) {
    parcel = tKeptReply.parcel;
    tKeptReply.parcel = nullptr;
  } else {
    parcel = new (std::nothrow) AParcel();
    if (parcel == nullptr) return nullptr;
  }
  parcel->setOnewayReply(kKeepOnewayReplies);
  return parcel;
}

bool keepOnewayReply(AParcel* parcel) {
  if (parcel == nullptr || !parcel->isOnewayReply()) return false;
  if (tKeptReply.closed || tKeptReply.parcel != nullptr) return false;
  parcel->reset();
  if (parcel->roomSize() > kMaxKeptReplyRoom) return false;
  static_cast<void>(&tKeptReplyHolder);  // registers its destructor for this thread
  tKeptReply.parcel = parcel;
  return true;
}

}  // namespace binder_host

binder_status_t AParcel_setDataPosition(const AParcel* parcel, int32_t position) {
  if (position < 0) return STATUS_BAD_VALUE;
  parcel->setPosition(static_cast<size_t>(position));
  return STATUS_OK;
}

int32_t AParcel_getDataPosition(const AParcel* parcel) {
  return static_cast<int32_t>(parcel->position());
}

int32_t AParcel_getDataSize(const AParcel* parcel) {
  return static_cast<int32_t>(parcel->dataSize());
}

binder_status_t AParcel_reset(AParcel* parcel) {
  parcel->clear();
  return STATUS_OK;
}

binder_status_t AParcel_marshal(const AParcel* parcel, uint8_t* buffer, size_t start, size_t len) {
  if (!parcel->objects().empty() || !parcel->descriptors().empty()) {
    return STATUS_INVALID_OPERATION;
  }
  if (start > parcel->dataSize() || len > parcel->dataSize() - start) return STATUS_BAD_VALUE;
  if (len == 0) return STATUS_OK;
  if (buffer == nullptr) return STATUS_UNEXPECTED_NULL;
  std::memcpy(buffer, parcel->data() + start, len);
  return STATUS_OK;
}

binder_status_t AParcel_unmarshal(AParcel* parcel, const uint8_t* buffer, size_t len) {
  if (len > kMaxParcelSize) return STATUS_BAD_VALUE;
  if (buffer == nullptr && len > 0) return STATUS_UNEXPECTED_NULL;
  try {
    binder_base::ParcelBytes bytes(buffer, buffer + len);
    return parcel->adopt(std::move(bytes), {});
  } catch (const std::bad_alloc&) {
    return STATUS_NO_MEMORY;
  }
}

binder_status_t AParcel_appendFrom(const AParcel* from, AParcel* to, int32_t start, int32_t size) {
  if (from == nullptr || to == nullptr) return STATUS_UNEXPECTED_NULL;
  if (start < 0 || size < 0) return STATUS_BAD_VALUE;
  try {
    return to->appendFrom(*from, static_cast<size_t>(start), static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return STATUS_NO_MEMORY;
  }
}

// =================================================================================================
// C API: binders, descriptors, statuses

binder_status_t AParcel_writeStrongBinder(AParcel* parcel, AIBinder* binder) {
  return parcel->writeBinder(binder);
}

binder_status_t AParcel_readStrongBinder(const AParcel* parcel, AIBinder** binder) {
  if (binder == nullptr) return STATUS_UNEXPECTED_NULL;
  StrongBinder read;
  if (binder_status_t status = parcel->readBinder(&read); status != STATUS_OK) return status;
  *binder = read.release();
  return STATUS_OK;
}

binder_status_t AParcel_writeParcelFileDescriptor(AParcel* parcel, int fd) {
  if (fd == -1) return writeValue<int32_t>(parcel, 0);  // "no descriptor"
  if (fd < 0) return STATUS_BAD_VALUE;
  // Checked before anything is written, so that a bad descriptor leaves the parcel as it was.
  if (::fcntl(fd, F_GETFD) < 0 || parcel->position() % 4 != 0) return STATUS_BAD_VALUE;
  if (binder_status_t status = writeValue<int32_t>(parcel, 1); status != STATUS_OK) {
    return status;  // not null
  }
  if (binder_status_t status = writeValue<int32_t>(parcel, 0); status != STATUS_OK) {
    return status;  // no comm channel
  }
  return parcel->writeDescriptor(fd);
}

binder_status_t AParcel_readParcelFileDescriptor(const AParcel* parcel, int* fd) {
  if (fd == nullptr) return STATUS_UNEXPECTED_NULL;
  PositionGuard guard(parcel);
  int32_t present;
  if (binder_status_t status = readValue(parcel, &present); status != STATUS_OK) {
    return guard.fail(status);
  }
  if (present == 0) {
    *fd = -1;
    return guard.succeed();
  }
  int32_t commChannel;
  if (binder_status_t status = readValue(parcel, &commChannel); status != STATUS_OK) {
    return guard.fail(status);
  }
  if (present != 1 || commChannel != 0) return guard.fail(STATUS_BAD_VALUE);
  binder_base::UniqueFd read;
  if (binder_status_t status = parcel->readDescriptor(&read); status != STATUS_OK) {
    return guard.fail(status);
  }
  *fd = read.release();
  return guard.succeed();
}

namespace {
// An exception code that announces a reply header before the real exception code.
constexpr int32_t kExceptionHasReplyHeader = -128;
}  // namespace

binder_status_t AParcel_writeStatusHeader(AParcel* parcel, const AStatus* status) {
  if (status == nullptr) return STATUS_UNEXPECTED_NULL;
  // A transport failure is not sent: the caller sees its code as the transaction's result.
  if (status->exception == EX_TRANSACTION_FAILED) return status->errorCode;

  if (binder_status_t s = writeValue<int32_t>(parcel, status->exception); s != STATUS_OK) {
    return s;
  }
  if (status->exception == EX_NONE) return STATUS_OK;

  const std::string& message = status->message;
  if (binder_status_t s = binder_host::writeString16(parcel, message.data(), message.size());
      s != STATUS_OK) {
    return s;
  }
  if (binder_status_t s = writeValue<int32_t>(parcel, 0); s != STATUS_OK) {  // no stack trace
    return s;
  }
  if (status->exception == EX_SERVICE_SPECIFIC) return writeValue(parcel, status->errorCode);
  if (status->exception == EX_PARCELABLE) return writeValue<int32_t>(parcel, 0);  // no blob
  return STATUS_OK;
}

binder_status_t AParcel_readStatusHeader(const AParcel* parcel, AStatus** status) {
  if (status == nullptr) return STATUS_UNEXPECTED_NULL;
  PositionGuard guard(parcel);

  int32_t exception;
  if (binder_status_t s = readValue(parcel, &exception); s != STATUS_OK) return guard.fail(s);
  if (exception == kExceptionHasReplyHeader) {
    const size_t headerStart = parcel->position();
    int32_t headerSize;
    if (binder_status_t s = readValue(parcel, &headerSize); s != STATUS_OK) {
      return guard.fail(s);
    }
    if (headerSize < 4) return guard.fail(STATUS_BAD_VALUE);
    parcel->setPosition(headerStart + static_cast<size_t>(headerSize));
    if (binder_status_t s = readValue(parcel, &exception); s != STATUS_OK) {
      return guard.fail(s);
    }
  }

  if (exception == EX_NONE) {
    *status = binder_host::sharedOkStatus();
    return guard.succeed();
  }
  AStatus result;
  std::string message;
  bool isNull;
  if (binder_status_t s = binder_host::readString16(parcel, &message, &isNull); s != STATUS_OK) {
    return guard.fail(s);
  }
  int32_t traceSize;  // counts itself
  if (binder_status_t s = readValue(parcel, &traceSize); s != STATUS_OK) {
    return guard.fail(s);
  }
  if (traceSize < 0) return guard.fail(STATUS_BAD_VALUE);
  if (traceSize > 4) {
    const size_t skip = static_cast<size_t>(traceSize) - 4;
    if (skip > parcel->bytesLeft()) return guard.fail(STATUS_BAD_VALUE);
    parcel->setPosition(parcel->position() + skip);
  }

  if (exception == EX_SERVICE_SPECIFIC) {
    int32_t code;
    if (binder_status_t s = readValue(parcel, &code); s != STATUS_OK) {
      return guard.fail(s);
    }
    result = AStatus::fromServiceSpecific(code, message.c_str());
  } else {
    if (exception == EX_PARCELABLE) {
      const size_t blobStart = parcel->position();
      int32_t blobSize;  // counts itself
      if (binder_status_t s = readValue(parcel, &blobSize); s != STATUS_OK) {
        return guard.fail(s);
      }
      if (blobSize < 0) return guard.fail(STATUS_BAD_VALUE);
      parcel->setPosition(blobStart + std::max<size_t>(4, static_cast<size_t>(blobSize)));
    }
    result = AStatus::fromException(exception, message.c_str());
  }

  AStatus* out = new (std::nothrow) AStatus(std::move(result));
  if (out == nullptr) return guard.fail(STATUS_NO_MEMORY);
  *status = out;
  return guard.succeed();
}

// =================================================================================================
// C API: strings

binder_status_t AParcel_writeString(AParcel* parcel, const char* string, int32_t length) {
  if (string == nullptr) {
    if (length != -1) return STATUS_BAD_VALUE;
    return writeValue<int32_t>(parcel, -1);
  }
  if (length < 0) return STATUS_BAD_VALUE;
  return appendString16(parcel, string, static_cast<size_t>(length));
}

binder_status_t AParcel_readString(const AParcel* parcel, void* stringData,
                                   AParcel_stringAllocator allocator) {
  if (allocator == nullptr) return STATUS_UNEXPECTED_NULL;
  String16Item item;
  if (binder_status_t status = readString16Item(parcel, &item); status != STATUS_OK) {
    return status;
  }
  char* buffer = nullptr;
  if (item.isNull) return allocator(stringData, -1, &buffer) ? STATUS_OK : STATUS_UNEXPECTED_NULL;
  if (item.utf8Size >= static_cast<size_t>(INT32_MAX)) return STATUS_NO_MEMORY;

  // Converted straight into the caller's buffer, sized by the measure.
  const int32_t withTerminator = static_cast<int32_t>(item.utf8Size + 1);
  if (!allocator(stringData, withTerminator, &buffer) || buffer == nullptr) {
    return STATUS_NO_MEMORY;
  }
  binder_host::convertUtf16ToUtf8(item.units, item.unitCount, item.utf8Size, buffer);
  buffer[item.utf8Size] = '\0';
  return STATUS_OK;
}

binder_status_t AParcel_writeStringArray(AParcel* parcel, const void* arrayData, int32_t length,
                                         AParcel_stringArrayElementGetter getter) {
  if (length < -1) return STATUS_BAD_VALUE;
  if (length == -1) return writeValue<int32_t>(parcel, -1);
  if (getter == nullptr && length > 0) return STATUS_UNEXPECTED_NULL;
  if (binder_status_t status = writeValue(parcel, length); status != STATUS_OK) return status;
  for (int32_t i = 0; i < length; ++i) {
    int32_t elementLength = -1;
    const char* element = getter(arrayData, static_cast<size_t>(i), &elementLength);
    if (binder_status_t status = AParcel_writeString(parcel, element, elementLength);
        status != STATUS_OK) {
      return status;
    }
  }
  return STATUS_OK;
}

binder_status_t AParcel_readStringArray(const AParcel* parcel, void* arrayData,
                                        AParcel_stringArrayAllocator allocator,
                                        AParcel_stringArrayElementAllocator elementAllocator) {
  if (allocator == nullptr || elementAllocator == nullptr) return STATUS_UNEXPECTED_NULL;
  int32_t length;
  bool isNull;
  // Every element takes at least its int32 length.
  if (binder_status_t status = readArrayCount(parcel, 4, &length, &isNull); status != STATUS_OK) {
    return status;
  }
  if (isNull) return allocator(arrayData, -1) ? STATUS_OK : STATUS_UNEXPECTED_NULL;
  if (!allocator(arrayData, length)) return STATUS_NO_MEMORY;
  for (int32_t i = 0; i < length; ++i) {
    StringElementTarget target{arrayData, static_cast<size_t>(i), elementAllocator};
    if (binder_status_t status = AParcel_readString(parcel, &target, allocateStringElement);
        status != STATUS_OK) {
      return status;
    }
  }
  return STATUS_OK;
}

// =================================================================================================
// C API: parcelable arrays

binder_status_t AParcel_writeParcelableArray(AParcel* parcel, const void* arrayData, int32_t length,
                                             AParcel_writeParcelableElement elementWriter) {
  if (length < -1) return STATUS_BAD_VALUE;
  if (length == -1) return writeValue<int32_t>(parcel, -1);
  if (elementWriter == nullptr && length > 0) return STATUS_UNEXPECTED_NULL;
  if (binder_status_t status = writeValue(parcel, length); status != STATUS_OK) return status;
  for (int32_t i = 0; i < length; ++i) {
    if (binder_status_t status = elementWriter(parcel, arrayData, static_cast<size_t>(i));
        status != STATUS_OK) {
      return status;
    }
  }
  return STATUS_OK;
}

binder_status_t AParcel_readParcelableArray(const AParcel* parcel, void* arrayData,
                                            AParcel_parcelableArrayAllocator allocator,
                                            AParcel_readParcelableElement elementReader) {
  if (allocator == nullptr || elementReader == nullptr) return STATUS_UNEXPECTED_NULL;
  int32_t length;
  bool isNull;
  // An element takes at least one byte; the caller's allocator may be stricter.
  if (binder_status_t status = readArrayCount(parcel, 1, &length, &isNull); status != STATUS_OK) {
    return status;
  }
  if (isNull) return allocator(arrayData, -1) ? STATUS_OK : STATUS_UNEXPECTED_NULL;
  if (!allocator(arrayData, length)) return STATUS_NO_MEMORY;
  for (int32_t i = 0; i < length; ++i) {
    if (binder_status_t status = elementReader(parcel, arrayData, static_cast<size_t>(i));
        status != STATUS_OK) {
      return status;
    }
  }
  return STATUS_OK;
}

// =================================================================================================
// C API: primitives

binder_status_t AParcel_writeInt32(AParcel* parcel, int32_t value) {
  return writeValue(parcel, value);
}
binder_status_t AParcel_writeUint32(AParcel* parcel, uint32_t value) {
  return writeValue(parcel, value);
}
binder_status_t AParcel_writeInt64(AParcel* parcel, int64_t value) {
  return writeValue(parcel, value);
}
binder_status_t AParcel_writeUint64(AParcel* parcel, uint64_t value) {
  return writeValue(parcel, value);
}
binder_status_t AParcel_writeFloat(AParcel* parcel, float value) {
  return writeValue(parcel, value);
}
binder_status_t AParcel_writeDouble(AParcel* parcel, double value) {
  return writeValue(parcel, value);
}
binder_status_t AParcel_writeBool(AParcel* parcel, bool value) {
  return writeValue<int32_t>(parcel, value ? 1 : 0);
}
binder_status_t AParcel_writeChar(AParcel* parcel, char16_t value) {
  return writeValue<uint32_t>(parcel, value);
}
binder_status_t AParcel_writeByte(AParcel* parcel, int8_t value) {
  return writeValue<int32_t>(parcel, value);
}

binder_status_t AParcel_readInt32(const AParcel* parcel, int32_t* value) {
  return readValue(parcel, value);
}
binder_status_t AParcel_readUint32(const AParcel* parcel, uint32_t* value) {
  return readValue(parcel, value);
}
binder_status_t AParcel_readInt64(const AParcel* parcel, int64_t* value) {
  return readValue(parcel, value);
}
binder_status_t AParcel_readUint64(const AParcel* parcel, uint64_t* value) {
  return readValue(parcel, value);
}
binder_status_t AParcel_readFloat(const AParcel* parcel, float* value) {
  return readValue(parcel, value);
}
binder_status_t AParcel_readDouble(const AParcel* parcel, double* value) {
  return readValue(parcel, value);
}
binder_status_t AParcel_readBool(const AParcel* parcel, bool* value) {
  int32_t word;
  if (binder_status_t status = readValue(parcel, &word); status != STATUS_OK) return status;
  *value = word != 0;
  return STATUS_OK;
}
binder_status_t AParcel_readChar(const AParcel* parcel, char16_t* value) {
  uint32_t word;
  if (binder_status_t status = readValue(parcel, &word); status != STATUS_OK) return status;
  *value = static_cast<char16_t>(word & 0xFFFF);
  return STATUS_OK;
}
binder_status_t AParcel_readByte(const AParcel* parcel, int8_t* value) {
  uint32_t word;
  if (binder_status_t status = readValue(parcel, &word); status != STATUS_OK) return status;
  *value = static_cast<int8_t>(static_cast<uint8_t>(word & 0xFF));
  return STATUS_OK;
}

// =================================================================================================
// C API: primitive arrays

binder_status_t AParcel_writeInt32Array(AParcel* parcel, const int32_t* arrayData, int32_t length) {
  return writePackedArray(parcel, arrayData, length);
}
binder_status_t AParcel_writeUint32Array(AParcel* parcel, const uint32_t* arrayData,
                                         int32_t length) {
  return writePackedArray(parcel, arrayData, length);
}
binder_status_t AParcel_writeInt64Array(AParcel* parcel, const int64_t* arrayData, int32_t length) {
  return writePackedArray(parcel, arrayData, length);
}
binder_status_t AParcel_writeUint64Array(AParcel* parcel, const uint64_t* arrayData,
                                         int32_t length) {
  return writePackedArray(parcel, arrayData, length);
}
binder_status_t AParcel_writeFloatArray(AParcel* parcel, const float* arrayData, int32_t length) {
  return writePackedArray(parcel, arrayData, length);
}
binder_status_t AParcel_writeDoubleArray(AParcel* parcel, const double* arrayData, int32_t length) {
  return writePackedArray(parcel, arrayData, length);
}
binder_status_t AParcel_writeByteArray(AParcel* parcel, const int8_t* arrayData, int32_t length) {
  return writePackedArray(parcel, arrayData, length);
}

binder_status_t AParcel_writeBoolArray(AParcel* parcel, const void* arrayData, int32_t length,
                                       AParcel_boolArrayGetter getter) {
  if (getter == nullptr && length > 0) return STATUS_UNEXPECTED_NULL;
  return writeWordArray(parcel, true, length,
                        [&](size_t index) -> uint32_t { return getter(arrayData, index) ? 1 : 0; });
}

binder_status_t AParcel_writeCharArray(AParcel* parcel, const char16_t* arrayData, int32_t length) {
  return writeWordArray(parcel, arrayData != nullptr, length,
                        [&](size_t index) -> uint32_t { return arrayData[index]; });
}

binder_status_t AParcel_readInt32Array(const AParcel* parcel, void* arrayData,
                                       AParcel_int32ArrayAllocator allocator) {
  return readPackedArray(parcel, arrayData, allocator);
}
binder_status_t AParcel_readUint32Array(const AParcel* parcel, void* arrayData,
                                        AParcel_uint32ArrayAllocator allocator) {
  return readPackedArray(parcel, arrayData, allocator);
}
binder_status_t AParcel_readInt64Array(const AParcel* parcel, void* arrayData,
                                       AParcel_int64ArrayAllocator allocator) {
  return readPackedArray(parcel, arrayData, allocator);
}
binder_status_t AParcel_readUint64Array(const AParcel* parcel, void* arrayData,
                                        AParcel_uint64ArrayAllocator allocator) {
  return readPackedArray(parcel, arrayData, allocator);
}
binder_status_t AParcel_readFloatArray(const AParcel* parcel, void* arrayData,
                                       AParcel_floatArrayAllocator allocator) {
  return readPackedArray(parcel, arrayData, allocator);
}
binder_status_t AParcel_readDoubleArray(const AParcel* parcel, void* arrayData,
                                        AParcel_doubleArrayAllocator allocator) {
  return readPackedArray(parcel, arrayData, allocator);
}
binder_status_t AParcel_readByteArray(const AParcel* parcel, void* arrayData,
                                      AParcel_byteArrayAllocator allocator) {
  return readPackedArray(parcel, arrayData, allocator);
}

binder_status_t AParcel_readBoolArray(const AParcel* parcel, void* arrayData,
                                      AParcel_boolArrayAllocator allocator,
                                      AParcel_boolArraySetter setter) {
  if (allocator == nullptr || setter == nullptr) return STATUS_UNEXPECTED_NULL;
  int32_t length;
  bool isNull;
  if (binder_status_t status = readArrayCount(parcel, 4, &length, &isNull); status != STATUS_OK) {
    return status;
  }
  if (isNull) return allocator(arrayData, -1) ? STATUS_OK : STATUS_UNEXPECTED_NULL;
  if (!allocator(arrayData, length)) return STATUS_NO_MEMORY;
  for (int32_t i = 0; i < length; ++i) {
    bool value;
    if (binder_status_t status = AParcel_readBool(parcel, &value); status != STATUS_OK) {
      return status;
    }
    setter(arrayData, static_cast<size_t>(i), value);
  }
  return STATUS_OK;
}

binder_status_t AParcel_readCharArray(const AParcel* parcel, void* arrayData,
                                      AParcel_charArrayAllocator allocator) {
  if (allocator == nullptr) return STATUS_UNEXPECTED_NULL;
  int32_t length;
  bool isNull;
  if (binder_status_t status = readArrayCount(parcel, 4, &length, &isNull); status != STATUS_OK) {
    return status;
  }
  char16_t* buffer = nullptr;
  if (isNull) return allocator(arrayData, -1, &buffer) ? STATUS_OK : STATUS_UNEXPECTED_NULL;
  if (!allocator(arrayData, length, &buffer)) return STATUS_NO_MEMORY;
  if (length == 0) return STATUS_OK;
  if (buffer == nullptr) return STATUS_NO_MEMORY;
  for (int32_t i = 0; i < length; ++i) {
    if (binder_status_t status = AParcel_readChar(parcel, &buffer[i]); status != STATUS_OK) {
      return status;
    }
  }
  return STATUS_OK;
}

// =================================================================================================
// Host extras

int32_t AParcelHost_getObjectCount(const AParcel* parcel) {
  return parcel != nullptr ? static_cast<int32_t>(parcel->objects().size()) : 0;
}

int32_t AParcelHost_getFileDescriptorCount(const AParcel* parcel) {
  return parcel != nullptr ? static_cast<int32_t>(parcel->descriptors().size()) : 0;
}

// =================================================================================================
// Platform extras (binder_parcel_platform.h)

void AParcel_markSensitive(const AParcel* parcel) {
  if (parcel != nullptr) parcel->markSensitive();
}

bool AParcel_getAllowFds(const AParcel* parcel) { return parcel != nullptr; }

// =================================================================================================
// Dump requests

namespace binder_host {

binder_status_t writeDumpRequest(AParcel* parcel, int fd, const char** args, uint32_t numArgs) {
  if (numArgs > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    return STATUS_BAD_VALUE;
  }
  if (binder_status_t status = parcel->writeDescriptor(fd); status != STATUS_OK) return status;
  const int32_t count = static_cast<int32_t>(numArgs);
  if (binder_status_t status = parcel->writeBytes(&count, sizeof count); status != STATUS_OK) {
    return status;
  }
  for (uint32_t i = 0; i < numArgs; ++i) {
    if (args[i] == nullptr) return STATUS_UNEXPECTED_NULL;
    if (binder_status_t status = writeString16(parcel, args[i], std::strlen(args[i]));
        status != STATUS_OK) {
      return status;
    }
  }
  return STATUS_OK;
}

binder_status_t readDumpRequest(const AParcel* parcel, binder_base::UniqueFd* fd,
                                std::vector<std::string>* args) {
  if (binder_status_t status = parcel->readDescriptor(fd); status != STATUS_OK) return status;
  int32_t count = 0;
  if (binder_status_t status = parcel->readBytes(&count, sizeof count); status != STATUS_OK) {
    return status;
  }
  // Every string takes at least its 4-byte length: a count beyond that is a lie.
  if (count < 0 || static_cast<size_t>(count) > parcel->bytesLeft() / 4) return STATUS_BAD_VALUE;
  args->clear();
  args->reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    std::string arg;
    bool isNull = false;
    if (binder_status_t status = readString16(parcel, &arg, &isNull); status != STATUS_OK) {
      return status;
    }
    if (isNull) return STATUS_BAD_VALUE;
    args->push_back(std::move(arg));
  }
  return STATUS_OK;
}

}  // namespace binder_host
