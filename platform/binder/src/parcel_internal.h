// Internals of the host binder stand-in: the AParcel object.
//
// Layout
// ======
// The bytes follow the platform parcel (see <android/binder_parcel.h>): 4-byte aligned items,
// little-endian, zero padding. Binder objects are not in the bytes: each strong binder occupies a
// 28-byte slot
//
//   u32 type       kBinderTypeBinder (a local object, or a null binder) or kBinderTypeHandle
//                  (a proxy)
//   u32 flags      0
//   u64 handle     0 (the transport may put its own ids here while the parcel crosses a
//                  connection)
//   u64 cookie     0
//   i32 stability  the binder's stability level
//
// and the object itself is in the object table: {offset of the slot, strong reference}, sorted
// by offset, slots never overlapping. A null binder is a slot of type kBinderTypeBinder with zero
// handle and cookie and no table entry. The bytes never hold a pointer value.
//
// A file descriptor is a slot of the same shape and size with type kBinderTypeFd (flags, handle,
// cookie and stability 0: a descriptor number means nothing in another process), and the
// descriptor itself is in the descriptor table: {offset of the slot, descriptor owned by the
// parcel}. AParcel_writeParcelFileDescriptor puts before it the non-null marker int32 1 and the
// int32 0 of "no comm channel"; a null descriptor is the marker int32 0 alone.
//
// Guarantees
// ==========
//   - Reads never touch memory outside data(); a failed read leaves the position unchanged.
//   - Overwriting any byte of a binder or descriptor slot drops that slot's table entry (closing
//     a descriptor), so neither table names bytes that are no longer a slot.
//   - Descriptors follow the device's ownership rules: the writer keeps its own, the parcel holds
//     a duplicate, and every read hands the reader a duplicate of its own.
//   - adopt() accepts object and descriptor tables only if every entry sits on a whole slot
//     inside the data, 4-aligned, in increasing order, no two slots overlapping.
#pragma once

#include "base/byte_buffer.h"
#include "base/parcel_slots.h"
#include "base/unique_fd.h"
#include "binder_internal.h"

#include <android/binder_host.h>
#include <android/binder_parcel.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace binder_host {

constexpr uint32_t kBinderTypeBinder = packChars('s', 'b', '*', static_cast<char>(0x85));
constexpr uint32_t kBinderTypeHandle = packChars('s', 'h', '*', static_cast<char>(0x85));
constexpr uint32_t kBinderTypeFd = packChars('f', 'd', '*', static_cast<char>(0x85));
// The slot's size is the transports' too: they check the slots of the parcels they carry.
using binder_base::kBinderSlotSize;

// The biggest parcel the stand-in builds (positions and sizes are int32 in the API).
constexpr size_t kMaxParcelSize = static_cast<size_t>(std::numeric_limits<int32_t>::max());

constexpr size_t padTo4(size_t size) { return (size + 3) & ~static_cast<size_t>(3); }

// One binder object of a parcel.
struct ParcelObject {
  size_t offset;        // of its slot in the data
  StrongBinder binder;  // never null
};

// One file descriptor of a parcel.
struct ParcelDescriptor {
  size_t offset;             // of its slot in the data
  binder_base::UniqueFd fd;  // owned by the parcel, always valid
};

// The decoded fields of a binder slot.
struct BinderSlot {
  uint32_t type = kBinderTypeBinder;
  uint32_t flags = 0;
  uint64_t handle = 0;
  uint64_t cookie = 0;
  int32_t stability = kStabilityUndeclared;
};

void encodeBinderSlot(const BinderSlot& slot, uint8_t out[kBinderSlotSize]);
BinderSlot decodeBinderSlot(const uint8_t in[kBinderSlotSize]);

}  // namespace binder_host

struct AParcel {
 public:
  AParcel() = default;
  ~AParcel();
  AParcel(const AParcel&) = delete;
  AParcel& operator=(const AParcel&) = delete;

  // ---- Raw access (transport) ----------------------------------------------------------------

  const uint8_t* data() const { return data_.data(); }
  size_t dataSize() const { return size_; }
  size_t position() const { return position_; }
  size_t bytesLeft() const { return position_ < size_ ? size_ - position_ : 0; }
  const std::vector<binder_host::ParcelObject>& objects() const { return objects_; }
  const std::vector<binder_host::ParcelDescriptor>& descriptors() const { return descriptors_; }

  // Replaces the content with received bytes, their (already translated) object table and the
  // descriptors received with them (owned by the parcel from now on), position 0. A malformed
  // table: STATUS_BAD_VALUE and the parcel is unchanged (the descriptors are closed). Each
  // object's slot must already carry the type word of a binder, each descriptor's that of a
  // descriptor, and no two slots may overlap.
  [[nodiscard]] binder_status_t adopt(binder_base::ParcelBytes bytes,
                                      std::vector<binder_host::ParcelObject> objects,
                                      std::vector<binder_host::ParcelDescriptor> descriptors = {});
  // The same from a plain vector (copied).
  [[nodiscard]] binder_status_t adopt(const std::vector<uint8_t>& bytes,
                                      std::vector<binder_host::ParcelObject> objects) {
    return adopt(binder_base::ParcelBytes(bytes.begin(), bytes.end()), std::move(objects));
  }

  // The binder this parcel was prepared for by AIBinder_prepareTransaction (identity only,
  // never dereferenced), or null.
  const AIBinder* target() const { return target_; }
  void setTarget(const AIBinder* target) { target_ = target; }

  // The layout of binder objects, descriptors and the interface token (binder_internal.h):
  // chosen before anything is written, by AIBinder_prepareTransaction or by the RPC session
  // that made or received the parcel. A received RPC parcel resolves binders through
  // `resolver` as they are read.
  binder_host::WireFormat wireFormat() const { return wireFormat_; }
  void setWireFormat(binder_host::WireFormat format,
                     std::shared_ptr<binder_host::RpcObjectResolver> resolver = nullptr) {
    wireFormat_ = format;
    resolver_ = std::move(resolver);
  }
  // Bytes a (non-null) binder object and a descriptor take in this layout.
  size_t binderSlotSize() const;
  size_t descriptorSlotSize() const;

  // The bytes are zeroed before they are freed (AParcel_markSensitive).
  void markSensitive() const { sensitive_ = true; }

  // ---- Positioned access (core) --------------------------------------------------------------

  void setPosition(size_t position) const { position_ = position; }
  void clear();
  // Back to what a new parcel is, keeping the room it has grown (a parcel reused).
  void reset();
  // What the room holds, whatever of it is in use.
  size_t roomSize() const { return data_.capacity(); }
  bool isOnewayReply() const { return onewayReply_; }
  void setOnewayReply(bool onewayReply) { onewayReply_ = onewayReply; }

  // Space for `size` bytes at the position, padded to 4 with zeros, zero-filling any gap
  // before it. The caller must write all `size` bytes (new space is not cleared first). Drops the
  // table entries of overwritten slots and advances the position. Null (STATUS_NO_MEMORY) when the
  // parcel would grow past kMaxParcelSize or memory runs out.
  uint8_t* writeInPlace(size_t size) {
    // Most writes append, or overwrite past every slot, within the room already there: no slot
    // to drop and no gap to fill, so only the padding needs zeros.
    const size_t padded = binder_host::padTo4(size);
    if (position_ >= slotsEnd_ && position_ <= size_ && size - 1 < binder_host::kMaxParcelSize &&
        data_.size() - position_ >= padded) {
      const size_t end = position_ + padded;
      uint8_t* out = data_.data() + position_;
      if (padded != size) {
        const uint32_t zero = 0;
        std::memcpy(out + padded - 4, &zero, 4);  // the caller writes its bytes over it
      }
      position_ = end;
      if (end > size_) size_ = end;
      return out;
    }
    return writeInPlaceSlowly(size);
  }
  [[nodiscard]] binder_status_t writeBytes(const void* bytes, size_t size) {
    if (size == 0) return STATUS_OK;
    uint8_t* out = writeInPlace(size);
    if (out == nullptr) return STATUS_NO_MEMORY;
    std::memcpy(out, bytes, size);
    return STATUS_OK;
  }

  // `size` bytes at the position (advancing it by the padded size), or null (position
  // unchanged) when they are not all there.
  const uint8_t* readInPlace(size_t size) const {
    if (position_ > size_) return nullptr;
    const size_t left = size_ - position_;
    if (size > left) return nullptr;
    const size_t padded =
        binder_host::padTo4(size);  // cannot overflow: size <= left <= kMaxParcelSize
    if (padded > left) return nullptr;
    const uint8_t* in = data_.data() + position_;
    position_ += padded;
    return in;
  }
  [[nodiscard]] binder_status_t readBytes(void* out, size_t size) const {
    if (size == 0) return STATUS_OK;
    const uint8_t* in = readInPlace(size);
    if (in == nullptr) return STATUS_NOT_ENOUGH_DATA;
    std::memcpy(out, in, size);
    return STATUS_OK;
  }

  // One 4- or 8-byte item, which needs no padding: the lean forms of writeBytes and readBytes
  // for the fixed-size values that make up most of a parcel. Appending inside the room, or
  // overwriting data past every slot, is the store alone; everything else (growing the room,
  // a gap to fill, slots to drop) takes the general path.
  template <typename T>
  [[nodiscard]] binder_status_t writeItem(T value) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "items are 4 or 8 bytes");
    const size_t at = position_;
    const size_t end = at + sizeof(T);  // cannot overflow: positions are far below SIZE_MAX
    // Appending: every slot lies inside the data, so none is at or after its end.
    if (at == size_ && end <= data_.size()) {
      std::memcpy(data_.data() + at, &value, sizeof(T));
      position_ = end;
      size_ = end;
      return STATUS_OK;
    }
    if (at >= slotsEnd_ && end <= size_) {
      std::memcpy(data_.data() + at, &value, sizeof(T));
      position_ = end;
      return STATUS_OK;
    }
    return writeItemSlowly(value);
  }
  template <typename T>
  [[nodiscard]] binder_status_t readItem(T* value) const {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "items are 4 or 8 bytes");
    const size_t at = position_;
    if (at + sizeof(T) > size_) return STATUS_NOT_ENOUGH_DATA;  // as above, cannot overflow
    std::memcpy(value, data_.data() + at, sizeof(T));
    position_ = at + sizeof(T);
    return STATUS_OK;
  }

  // Writes a binder slot at the position and records the object (null: a null slot).
  [[nodiscard]] binder_status_t writeBinder(AIBinder* binder);
  // Reads the binder slot at the position. Neither a table entry nor a null slot there:
  // STATUS_BAD_TYPE.
  [[nodiscard]] binder_status_t readBinder(binder_host::StrongBinder* out) const;

  // Writes a descriptor slot at the position and keeps a duplicate of `fd` (the caller keeps
  // `fd`). A descriptor that cannot be duplicated: STATUS_BAD_VALUE, nothing written.
  [[nodiscard]] binder_status_t writeDescriptor(int fd);
  // Reads the descriptor slot at the position into a new duplicate owned by the caller. No
  // descriptor there: STATUS_BAD_TYPE (also for a slot whose descriptor was not carried).
  [[nodiscard]] binder_status_t readDescriptor(binder_base::UniqueFd* out) const;

  // Appends `size` bytes of `from` starting at `start`, with the objects and (duplicated)
  // descriptors inside that range.
  [[nodiscard]] binder_status_t appendFrom(const AParcel& from, size_t start, size_t size);

 private:
  uint8_t* writeInPlaceSlowly(size_t size);
  // Out of line and taking the value itself, so that the lean path keeps it in a register.
  template <typename T>
  [[nodiscard, gnu::noinline]] binder_status_t writeItemSlowly(T value) {
    return writeBytesSlowly(&value, sizeof(T));
  }
  [[nodiscard]] binder_status_t writeBytesSlowly(const void* bytes, size_t size);
  // Grows the room to at least `end` bytes (not filled); false when memory runs out.
  [[nodiscard]] bool reserveRoom(size_t end);
  void dropObjectsOverlapping(size_t begin, size_t end);
  [[nodiscard]] binder_status_t writeRpcBinder(AIBinder* binder);
  [[nodiscard]] binder_status_t readRpcBinder(binder_host::StrongBinder* out) const;

  // The room: data_.size() bytes, of which the first size_ are the parcel's data; the rest is
  // not initialised, so that appending needs no fill and no reallocation until it is used up.
  binder_base::ParcelBytes data_;
  size_t size_ = 0;
  // No binder or descriptor slot ends after this offset (it may lag behind dropped slots).
  size_t slotsEnd_ = 0;
  mutable size_t position_ = 0;
  std::vector<binder_host::ParcelObject> objects_;
  std::vector<binder_host::ParcelDescriptor> descriptors_;  // sorted by offset
  const AIBinder* target_ = nullptr;
  binder_host::WireFormat wireFormat_ = binder_host::WireFormat::kHost;
  std::shared_ptr<binder_host::RpcObjectResolver> resolver_;
  mutable bool sensitive_ = false;  // a flag of the parcel, not of its contents
  bool onewayReply_ = false;        // handed out by binder_host::takeOnewayReply
};

namespace binder_host {

// Strings as UTF-16 on the wire (see <android/binder_parcel.h>), UTF-8 for the caller.
// Invalid UTF-8: STATUS_BAD_VALUE and nothing written.
[[nodiscard]] binder_status_t writeString16(AParcel* parcel, const char* utf8, size_t size);
// `*isNull` is set for a null string (then `*utf8` is empty). Invalid UTF-16 or a missing
// terminator: STATUS_BAD_VALUE; too short: STATUS_NOT_ENOUGH_DATA. Position unchanged on failure.
[[nodiscard]] binder_status_t readString16(const AParcel* parcel, std::string* utf8, bool* isNull);

// The request of a dump (AIBinder_dump across processes): the descriptor to write into as a
// descriptor slot, int32 count, then each argument as a string (dump_request.cpp).
[[nodiscard]] binder_status_t writeDumpRequest(AParcel* parcel, int fd, const char** args,
                                               uint32_t numArgs);
// Reads what writeDumpRequest wrote; a malformed request: STATUS_BAD_VALUE (or the read's own
// failure).
[[nodiscard]] binder_status_t readDumpRequest(const AParcel* parcel, binder_base::UniqueFd* fd,
                                              std::vector<std::string>* args);

// The interface token of <android/binder_ibinder.h>.
[[nodiscard]] binder_status_t writeInterfaceToken(AParcel* parcel, const std::string& descriptor);
// Reads a token and checks it names `descriptor`; a mismatch or malformed token: STATUS_BAD_TYPE.
[[nodiscard]] binder_status_t enforceInterfaceToken(const AParcel* parcel,
                                                    const std::string& descriptor);

// The reply of a oneway call is always empty, so each thread keeps one and hands it out again
// once the caller deleted it: a stream of oneway calls allocates no reply (oneway_reply.cpp).
// Null when memory runs out.
[[nodiscard]] AParcel* takeOnewayReply();
// AParcel_delete: true when `parcel` was such a reply and this thread keeps it for the next
// call; false when the caller is to delete it.
[[nodiscard]] bool keepOnewayReply(AParcel* parcel);

}  // namespace binder_host
