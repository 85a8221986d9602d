// The NDK's C API over the parcel class (<android/binder_parcel.h>, AParcel_*): lifetime and
// position, binders, descriptors and status headers, strings, arrays of every kind, and the host
// and platform extras. Each function checks its arguments and hands the bytes to AParcel
// (parcel_internal.h), which alone knows the layout.

#include "parcel_internal.h"
#include "parcel_items.h"
#include "status_internal.h"

#include <android/binder_host.h>
#include <android/binder_parcel_platform.h>

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

using binder_host::appendString16;
using binder_host::kMaxParcelSize;
using binder_host::padTo4;
using binder_host::PositionGuard;
using binder_host::readString16Item;
using binder_host::readValue;
using binder_host::String16Item;
using binder_host::StrongBinder;
using binder_host::writeValue;

// =================================================================================================
// Arrays

namespace {

// Checks the count of an array about to be read. `minBytesPerElement` is the least an element
// takes on the wire; a count the data left cannot hold is refused before any allocator runs.
// Sets *isNull for -1.
[[nodiscard]] binder_status_t readArrayCount(const AParcel* parcel, size_t minBytesPerElement,
                                             int32_t* count, bool* isNull) {
  // Every return below goes through the guard's fail or succeed, so an added exit has to do the
  // same.
  PositionGuard guard(parcel);
  if (binder_status_t status = readValue(parcel, count); status != STATUS_OK) {
    return guard.fail(status);
  }
  *isNull = *count == -1;
  if (*isNull) return guard.succeed();
  // -1 is the one negative count with a meaning, the null array, and it was dealt with above. What
  // is still negative here is malformed, and must be refused before the cast to size_t turns it
  // into a huge number.
  if (*count < -1) return guard.fail(STATUS_BAD_VALUE);
  // The payload is padded as a whole: 5 elements of at least 1 byte need 8 bytes, 3 of 4 bytes
  // need 12. For types wider than that the padding adds nothing.
  const size_t needed = padTo4(static_cast<size_t>(*count) * minBytesPerElement);
  if (needed > parcel->bytesLeft()) return guard.fail(STATUS_NO_MEMORY);
  return guard.succeed();
}

// Arrays whose elements are stored back to back (numbers; bytes packed and padded as a whole).
template <typename T>
[[nodiscard]] binder_status_t writePackedArray(AParcel* parcel, const T* array, int32_t length) {
  // Length carries three cases: -1 writes the count word alone and stands for a null array, 0
  // writes an empty array and accepts a null pointer, and a positive length needs data. They stay
  // distinct on the wire, so a reader can tell null from empty.
  if (length < -1) return STATUS_BAD_VALUE;
  if (length == -1) return writeValue<int32_t>(parcel, -1);
  if (array == nullptr && length > 0) return STATUS_UNEXPECTED_NULL;

  const size_t payload = static_cast<size_t>(length) * sizeof(T);
  // The 4 taken off leaves room for the count word, so 4 + payload cannot exceed the largest
  // parcel.
  if (payload > kMaxParcelSize - 4) return STATUS_NO_MEMORY;
  // Count and elements are claimed as one block, so a failure cannot leave a count without its
  // elements. Padding follows the whole block: three int8_t take 4 + 3 = 7 bytes, rounded up to 8.
  uint8_t* out = parcel->writeInPlace(4 + payload);
  if (out == nullptr) return STATUS_NO_MEMORY;
  std::memcpy(out, &length, 4);
  // An empty array may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (payload > 0) std::memcpy(out + 4, array, payload);
  return STATUS_OK;
}

// Reads the count, lets the caller's allocator supply a buffer for that many elements, and copies
// them over in one go. T is deduced from the allocator's signature, so that alone fixes the
// element size on the wire. The count is already consumed when the allocator runs; if it refuses,
// the position stays behind the count.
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
  // The allocator is told of a null array by the length -1. Returning false means that the caller
  // does not take null, hence a different status from a failed allocation.
  if (isNull) return allocator(arrayData, -1, &buffer) ? STATUS_OK : STATUS_UNEXPECTED_NULL;
  if (!allocator(arrayData, length, &buffer)) return STATUS_NO_MEMORY;
  // This must come before the buffer check: for an empty array the allocator may return true and
  // leave the buffer null.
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
  // The length rules are those of writePackedArray; hasData stands in for its pointer check, since
  // the elements come from a callback.
  if (length < -1) return STATUS_BAD_VALUE;
  if (length == -1) return writeValue<int32_t>(parcel, -1);
  if (!hasData && length > 0) return STATUS_UNEXPECTED_NULL;

  // Each element widens to a full word whatever its size in memory: three char16_t take 4 + 12 =
  // 16 bytes, so no padding arises.
  const size_t payload = static_cast<size_t>(length) * 4;
  if (payload > kMaxParcelSize - 4) return STATUS_NO_MEMORY;
  uint8_t* out = parcel->writeInPlace(4 + payload);
  if (out == nullptr) return STATUS_NO_MEMORY;
  std::memcpy(out, &length, 4);
  for (int32_t i = 0; i < length; ++i) {
    // The pointer out leads into the parcel's own buffer, which a further write may move. The
    // callback must therefore not write to this parcel while the loop runs.
    const uint32_t word = writeElement(static_cast<size_t>(i));
    std::memcpy(out + 4 + 4 * static_cast<size_t>(i), &word, 4);
  }
  return STATUS_OK;
}

// State handed through AParcel_readString to read element `index` of a string array.
struct StringElementTarget {
  // The caller's array pointer as given to AParcel_readStringArray, passed on untouched.
  void* arrayData;
  size_t index;
  AParcel_stringArrayElementAllocator elementAllocator;
};

// Adapts the per-array element allocator to the single-string allocator that AParcel_readString
// expects. The length passes through unchanged: the UTF-8 size with its terminator, or -1 for a
// null element.
[[nodiscard]] bool allocateStringElement(void* target, int32_t length, char** buffer) {
  auto* element = static_cast<StringElementTarget*>(target);
  return element->elementAllocator(element->arrayData, element->index, length, buffer);
}

}  // namespace

// =================================================================================================
// C API: lifetime and position

AParcel* AParcel_create() { return new (std::nothrow) AParcel(); }

// When keepOnewayReply returns true, the thread's slot has taken ownership and the parcel must not
// be touched again. It returns false for null, for an ordinary parcel, for a full or closed slot
// and for an oversized reply, and then the parcel is deleted here; deleting null does nothing.
void AParcel_delete(AParcel* parcel) {
  if (!binder_host::keepOnewayReply(parcel)) delete parcel;
}

// Takes a const parcel because reading moves the position too. The position is not compared with
// the data size: a later write beyond the end fills the gap with zeros. A position that is not a
// multiple of 4 is accepted here, but writing a binder or descriptor there returns
// STATUS_BAD_VALUE.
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

// Runs clear(), not AParcel::reset(): the data, objects, descriptors and position go, while the
// target, wire format, resolver and the sensitive and oneway marks stay. The parcel can thus be
// refilled for the same destination.
binder_status_t AParcel_reset(AParcel* parcel) {
  parcel->clear();
  return STATUS_OK;
}

binder_status_t AParcel_marshal(const AParcel* parcel, uint8_t* buffer, size_t start, size_t len) {
  // References and descriptors live in tables beside the bytes, so a plain byte copy would lose
  // them, and AParcel_unmarshal adopts its bytes with empty tables. The whole parcel is refused,
  // even if the requested range holds no slot.
  if (!parcel->objects().empty() || !parcel->descriptors().empty()) {
    return STATUS_INVALID_OPERATION;
  }
  // Comparing with the remainder avoids a sum that could wrap. With 16 bytes of data, start 12 and
  // len 8 fail because 8 > 4; start is tested first so that the subtraction cannot go below zero.
  if (start > parcel->dataSize() || len > parcel->dataSize() - start) return STATUS_BAD_VALUE;
  if (len == 0) return STATUS_OK;
  if (buffer == nullptr) return STATUS_UNEXPECTED_NULL;
  std::memcpy(buffer, parcel->data() + start, len);
  return STATUS_OK;
}

binder_status_t AParcel_unmarshal(AParcel* parcel, const uint8_t* buffer, size_t len) {
  // Tested before the copy is made, so that an oversized length costs no allocation.
  if (len > kMaxParcelSize) return STATUS_BAD_VALUE;
  if (buffer == nullptr && len > 0) return STATUS_UNEXPECTED_NULL;
  try {
    binder_base::ParcelBytes bytes(buffer, buffer + len);
    // Replaces whatever the parcel held and puts the position at 0. A null buffer with len 0 gives
    // an empty parcel.
    return parcel->adopt(std::move(bytes), {});
  } catch (const std::bad_alloc&) {
    return STATUS_NO_MEMORY;
  }
}

binder_status_t AParcel_appendFrom(const AParcel* from, AParcel* to, int32_t start, int32_t size) {
  if (from == nullptr || to == nullptr) return STATUS_UNEXPECTED_NULL;
  if (start < 0 || size < 0) return STATUS_BAD_VALUE;
  // AParcel::appendFrom builds its temporary copies of the tables and bytes outside its own try
  // blocks. Those allocations come before the destination's contents change, so a bad_alloc caught
  // here leaves them as they were. Both pointers may name the same parcel.
  try {
    return to->appendFrom(*from, static_cast<size_t>(start), static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return STATUS_NO_MEMORY;
  }
}

// =================================================================================================
// C API: binders, descriptors, statuses

binder_status_t AParcel_writeStrongBinder(AParcel* parcel, AIBinder* binder) {
  // A null binder is valid and writes a null slot. For any other the parcel retains its own
  // reference, so the caller's is not consumed.
  return parcel->writeBinder(binder);
}

binder_status_t AParcel_readStrongBinder(const AParcel* parcel, AIBinder** binder) {
  if (binder == nullptr) return STATUS_UNEXPECTED_NULL;
  // A local holder receives the reference first, so that the caller's pointer is written only on
  // success; release() then hands the reference over to the caller.
  StrongBinder read;
  if (binder_status_t status = parcel->readBinder(&read); status != STATUS_OK) return status;
  *binder = read.release();
  return STATUS_OK;
}

binder_status_t AParcel_writeParcelFileDescriptor(AParcel* parcel, int fd) {
  // This single word is the whole item, matched by the present == 0 case of the reader. Other
  // negative values are refused below.
  if (fd == -1) return writeValue<int32_t>(parcel, 0);  // "no descriptor"
  if (fd < 0) return STATUS_BAD_VALUE;
  // Checked before anything is written, so that a bad descriptor leaves the parcel as it was.
  if (::fcntl(fd, F_GETFD) < 0 || parcel->position() % 4 != 0) return STATUS_BAD_VALUE;
  // A present descriptor is the word 1, the word 0 and then the descriptor's slot; in an RPC
  // parcel that makes 4 + 4 + 8 = 16 bytes. The two words keep the position aligned for the slot,
  // which is why alignment could be tested before them.
  if (binder_status_t status = writeValue<int32_t>(parcel, 1); status != STATUS_OK) {
    return status;  // not null
  }
  if (binder_status_t status = writeValue<int32_t>(parcel, 0); status != STATUS_OK) {
    return status;  // no comm channel
  }
  // writeDescriptor stores a duplicate, so the caller keeps fd and still has to close it.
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
  // Accepts just the form that AParcel_writeParcelFileDescriptor produces; a descriptor with a
  // comm channel is refused.
  if (present != 1 || commChannel != 0) return guard.fail(STATUS_BAD_VALUE);
  // readDescriptor yields a fresh duplicate, whose ownership passes to the caller through
  // release() below. The parcel keeps its own, so the same item can be read again after moving the
  // position back.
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

  // What follows depends on the code. EX_NONE is this word alone. Any other exception adds the
  // message and a stack trace size, then a service-specific one its error code and a parcelable
  // one a blob size. AParcel_readStatusHeader relies on this same order.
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
    // The header's size counts its own word, so its start is taken before that word is read. With
    // the size word at 4 and a size of 12, the real exception code is at 16. A size below 4 would
    // not even cover the word itself.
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

  // Success needs no AStatus of its own: the shared one is handed out, and nothing further is
  // read.
  if (exception == EX_NONE) {
    *status = binder_host::sharedOkStatus();
    return guard.succeed();
  }
  AStatus result;
  std::string message;
  bool isNull;
  // A null message ends up as an empty string, because readString16 clears its output before it
  // reports null; isNull is not looked at.
  if (binder_status_t s = binder_host::readString16(parcel, &message, &isNull); s != STATUS_OK) {
    return guard.fail(s);
  }
  int32_t traceSize;  // counts itself
  if (binder_status_t s = readValue(parcel, &traceSize); s != STATUS_OK) {
    return guard.fail(s);
  }
  if (traceSize < 0) return guard.fail(STATUS_BAD_VALUE);
  // Both 0, as our writer sends, and 4 mean that no trace follows. A size of 20 leaves 16 bytes to
  // step over, checked against the data left before the position moves.
  if (traceSize > 4) {
    const size_t skip = static_cast<size_t>(traceSize) - 4;
    if (skip > parcel->bytesLeft()) return guard.fail(STATUS_BAD_VALUE);
    parcel->setPosition(parcel->position() + skip);
  }

  if (exception == EX_SERVICE_SPECIFIC) {
    // This word exists only for EX_SERVICE_SPECIFIC; reading it for another exception would
    // swallow the next item.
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
      // The blob's contents are skipped, and the result keeps just the exception code and message.
      // The size word takes 4 bytes even when it says 0, as our writer sends it, hence the lower
      // bound: 0 moves to blobStart + 4, 20 to blobStart + 20.
      parcel->setPosition(blobStart + std::max<size_t>(4, static_cast<size_t>(blobSize)));
    }
    result = AStatus::fromException(exception, message.c_str());
  }

  // The caller's pointer is set after this allocation has succeeded, so a failed read leaves it
  // untouched.
  AStatus* out = new (std::nothrow) AStatus(std::move(result));
  if (out == nullptr) return guard.fail(STATUS_NO_MEMORY);
  *status = out;
  return guard.succeed();
}

// =================================================================================================
// C API: strings

binder_status_t AParcel_writeString(AParcel* parcel, const char* string, int32_t length) {
  // Null and -1 must come together: a null pointer with another length, or a real string with a
  // negative one, is an error. The length counts UTF-8 bytes and is never worked out from a
  // terminator.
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
  // The item is read and measured before the allocator is called, so that the allocator is asked
  // once, for the exact size.
  String16Item item;
  if (binder_status_t status = readString16Item(parcel, &item); status != STATUS_OK) {
    return status;
  }
  char* buffer = nullptr;
  if (item.isNull) return allocator(stringData, -1, &buffer) ? STATUS_OK : STATUS_UNEXPECTED_NULL;
  // The terminator adds one to the size, and the sum has to fit the allocator's int32_t; the
  // largest text that passes is INT32_MAX - 1 bytes.
  if (item.utf8Size >= static_cast<size_t>(INT32_MAX)) return STATUS_NO_MEMORY;

  // Converted straight into the caller's buffer, sized by the measure.
  const int32_t withTerminator = static_cast<int32_t>(item.utf8Size + 1);
  // The length includes the terminator: "abc" asks for 4 bytes and an empty string for 1. So,
  // unlike an empty array, an empty string does need a buffer.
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
    // Starts at -1 so that a getter returning null without setting the length writes a null
    // element, as AParcel_writeString requires.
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
  // Here the allocator only prepares the array and returns no buffer; storage for the strings
  // comes from elementAllocator, one call per element.
  if (isNull) return allocator(arrayData, -1) ? STATUS_OK : STATUS_UNEXPECTED_NULL;
  if (!allocator(arrayData, length)) return STATUS_NO_MEMORY;
  for (int32_t i = 0; i < length; ++i) {
    // Rebuilt for each element and alive just for the one AParcel_readString call that hands it to
    // allocateStringElement. A null element reaches elementAllocator as length -1; if that returns
    // false, the read ends with STATUS_UNEXPECTED_NULL.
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
    // The writer adds its element at the current position, and no size is recorded around it. The
    // matching reader must consume exactly what was written, or the next element starts at the
    // wrong place.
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
    // The first failing element ends the read with its status; elements already handed to the
    // caller's array stay there.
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
  // A bool takes a whole word, 0 or 1, while the reader takes any nonzero word as true.
  return writeValue<int32_t>(parcel, value ? 1 : 0);
}
binder_status_t AParcel_writeChar(AParcel* parcel, char16_t value) {
  // Zero-extended: 0xFFFF goes out as 0x0000FFFF.
  return writeValue<uint32_t>(parcel, value);
}
binder_status_t AParcel_writeByte(AParcel* parcel, int8_t value) {
  // Sign-extended: -1 goes out as 0xFFFFFFFF. AParcel_readByte looks at the low 8 bits alone,
  // which gives -1 back.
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
  // Read into a local word first, so that a failed read leaves the caller's value alone; the upper
  // 16 bits are then dropped without a check.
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
  // Bytes are packed here, unlike a run of AParcel_writeByte calls: five take 4 + 5 = 9 bytes,
  // padded to 12, where single writes would use a word for each. The two forms cannot be read in
  // place of one another.
  return writePackedArray(parcel, arrayData, length);
}

binder_status_t AParcel_writeBoolArray(AParcel* parcel, const void* arrayData, int32_t length,
                                       AParcel_boolArrayGetter getter) {
  // Checked here because writeWordArray is told that data is present: arrayData is opaque and may
  // be null if the getter does not need it. With length -1 the getter may be null as well.
  if (getter == nullptr && length > 0) return STATUS_UNEXPECTED_NULL;
  return writeWordArray(parcel, true, length,
                        [&](size_t index) -> uint32_t { return getter(arrayData, index) ? 1 : 0; });
}

binder_status_t AParcel_writeCharArray(AParcel* parcel, const char16_t* arrayData, int32_t length) {
  // The lambda runs only for a positive length, and writeWordArray has by then refused a null
  // arrayData.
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
  // Each bool occupies a word, so a count of 3 needs 12 bytes left.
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
    // Values go through the setter one at a time, so the caller's container need not store bools
    // contiguously.
    setter(arrayData, static_cast<size_t>(i), value);
  }
  return STATUS_OK;
}

binder_status_t AParcel_readCharArray(const AParcel* parcel, void* arrayData,
                                      AParcel_charArrayAllocator allocator) {
  if (allocator == nullptr) return STATUS_UNEXPECTED_NULL;
  int32_t length;
  bool isNull;
  // Not a case for readPackedArray: a char16_t is 2 bytes in the buffer but 4 on the wire, so each
  // one is read and narrowed on its own.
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
  // Counts table entries, not slots: a null binder is written without an entry and so does not
  // count.
  return parcel != nullptr ? static_cast<int32_t>(parcel->objects().size()) : 0;
}

int32_t AParcelHost_getFileDescriptorCount(const AParcel* parcel) {
  // A "no descriptor" item is a plain zero word and adds nothing to this count.
  return parcel != nullptr ? static_cast<int32_t>(parcel->descriptors().size()) : 0;
}

// =================================================================================================
// Platform extras (binder_parcel_platform.h)

void AParcel_markSensitive(const AParcel* parcel) {
  // The mark makes clear() overwrite the buffer with zeros before emptying it. AParcel_reset keeps
  // the mark, as it runs clear() and not reset().
  if (parcel != nullptr) parcel->markSensitive();
}

// Descriptors are allowed in every parcel, so the answer is false for null alone.
bool AParcel_getAllowFds(const AParcel* parcel) { return parcel != nullptr; }
