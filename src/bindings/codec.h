// Value codec: the one place where the wire form of every value kind of the package lives.
//
// Layout (the platform parcel's, which this file never measures itself):
//   int, float, enum         4 bytes little-endian
//   long, double             8 bytes little-endian
//   boolean, byte, char      4 bytes (1/0; sign-extended; zero-extended)
//   String                   int32 UTF-16 length, UTF-16 text, zero unit, padding; -1 is null
//   int[], byte[]            int32 count, then the elements (bytes packed and padded); -1 is null
//   byte[6]                  int32 6, then six bytes padded to eight
//   record, GnssLocation     int32 non-null marker 1, then the record's own envelope
//   record[]                 int32 count, then each element as marker and record
//   interface reference      one strong binder, null allowed
//
// Guarantees: the first failing parcel operation ends an encode or decode and its code is
// returned unchanged. Nothing on the wire is null except interface references: a null string,
// array or record (marker 0) fails the read. The allocators handed to the platform refuse a count
// that the data left in the parcel cannot hold, so a peer cannot make us allocate without bound.
//
// Every function here returns a binder_status_t; none throws, none logs.
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

// ---------------------------------------------------------------------------------------------
// Kinds of value, told apart at compile time.

// A record (this package's or the platform's GnssLocation): it reads and writes its own envelope.
template <typename T, typename = void>
struct IsRecord : std::false_type {};
template <typename T>
struct IsRecord<
    T, std::void_t<decltype(std::declval<T&>().readFromParcel(std::declval<const AParcel*>())),
                   decltype(std::declval<const T&>().writeToParcel(std::declval<AParcel*>()))>>
    : std::true_type {};
template <typename T>
inline constexpr bool kIsRecord = IsRecord<T>::value;

template <typename T>
struct IsInterfaceRef : std::false_type {};
template <typename I>
struct IsInterfaceRef<std::shared_ptr<I>> : std::true_type {};

// ---------------------------------------------------------------------------------------------
// Numbers, booleans and chars.

[[nodiscard]] inline binder_status_t writeValue(AParcel* p, int32_t v) {
  return AParcel_writeInt32(p, v);
}
[[nodiscard]] inline binder_status_t writeValue(AParcel* p, int64_t v) {
  return AParcel_writeInt64(p, v);
}
[[nodiscard]] inline binder_status_t writeValue(AParcel* p, float v) {
  return AParcel_writeFloat(p, v);
}
[[nodiscard]] inline binder_status_t writeValue(AParcel* p, double v) {
  return AParcel_writeDouble(p, v);
}
[[nodiscard]] inline binder_status_t writeValue(AParcel* p, bool v) {
  return AParcel_writeBool(p, v);
}
[[nodiscard]] inline binder_status_t writeValue(AParcel* p, int8_t v) {
  return AParcel_writeByte(p, v);
}
[[nodiscard]] inline binder_status_t writeValue(AParcel* p, char16_t v) {
  return AParcel_writeChar(p, v);
}

[[nodiscard]] inline binder_status_t readValue(const AParcel* p, int32_t* v) {
  return AParcel_readInt32(p, v);
}
[[nodiscard]] inline binder_status_t readValue(const AParcel* p, int64_t* v) {
  return AParcel_readInt64(p, v);
}
[[nodiscard]] inline binder_status_t readValue(const AParcel* p, float* v) {
  return AParcel_readFloat(p, v);
}
[[nodiscard]] inline binder_status_t readValue(const AParcel* p, double* v) {
  return AParcel_readDouble(p, v);
}
[[nodiscard]] inline binder_status_t readValue(const AParcel* p, bool* v) {
  return AParcel_readBool(p, v);
}
[[nodiscard]] inline binder_status_t readValue(const AParcel* p, int8_t* v) {
  return AParcel_readByte(p, v);
}
[[nodiscard]] inline binder_status_t readValue(const AParcel* p, char16_t* v) {
  return AParcel_readChar(p, v);
}

// Bytes a fixed-size value takes on any NDK parcel (each is one item of 4 or 8 bytes, and a
// successful read or write moves the position by exactly that much); 0 for every other kind.
template <typename T>
inline constexpr int32_t kFixedWireSize =
    std::is_same_v<T, int64_t> || std::is_same_v<T, double> ? 8
    : std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
            std::is_same_v<T, int8_t> || std::is_same_v<T, char16_t> || std::is_enum_v<T>
        ? 4
        : 0;

// ---------------------------------------------------------------------------------------------
// Bounds for allocators: what the rest of the parcel can hold.

// Bytes between the read position and the end of the data.
[[nodiscard]] inline int64_t bytesLeft(const AParcel* p) {
  const int64_t left = int64_t{AParcel_getDataSize(p)} - int64_t{AParcel_getDataPosition(p)};
  return left > 0 ? left : 0;
}

// True when `count` elements of at least `minBytes` each can still follow in the parcel.
[[nodiscard]] inline bool countFits(const AParcel* p, int32_t count, int64_t minBytes) {
  return count >= 0 && int64_t{count} * minBytes <= bytesLeft(p);
}

// ---------------------------------------------------------------------------------------------
// Strings (UTF-8 in memory; the platform converts to and from UTF-16).

// The platform asks for the UTF-8 length plus one (the terminator), or -1 for a null string.
[[nodiscard]] inline bool stringAllocator(void* stringData, int32_t length, char** buffer) {
  if (length <= 0 || buffer == nullptr) return false;
  auto* target = static_cast<std::string*>(stringData);
  target->resize(static_cast<size_t>(length) - 1);
  *buffer = target->data();
  return true;
}

[[nodiscard]] inline binder_status_t writeValue(AParcel* p, const std::string& v) {
  if (v.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return STATUS_BAD_VALUE;
  return AParcel_writeString(p, v.data(), static_cast<int32_t>(v.size()));
}
[[nodiscard]] inline binder_status_t readValue(const AParcel* p, std::string* v) {
  return AParcel_readString(p, v, stringAllocator);
}

// ---------------------------------------------------------------------------------------------
// int[] and byte[]: copied in one block to or from the vector's own storage.

// What the array allocators get as their opaque argument: the target and the parcel it is read
// from, so that a count can be checked against the data left.
template <typename Target>
struct ArrayTarget {
  Target* target;
  const AParcel* parcel;
};

// The vector behind an allocator's argument, resized to `length` elements; null, and left as it
// was, when that many elements of at least `minBytes` each cannot follow in the parcel.
template <typename Vector>
Vector* resizedTarget(void* arrayData, int32_t length, int64_t minBytes) {
  auto* ctx = static_cast<ArrayTarget<Vector>*>(arrayData);
  if (!countFits(ctx->parcel, length, minBytes)) return nullptr;
  ctx->target->resize(static_cast<size_t>(length));
  return ctx->target;
}

[[nodiscard]] inline bool int32VectorAllocator(void* arrayData, int32_t length, int32_t** buffer) {
  auto* target = resizedTarget<std::vector<int32_t>>(arrayData, length, sizeof(int32_t));
  if (target == nullptr) return false;
  *buffer = target->data();
  return true;
}

[[nodiscard]] inline bool byteVectorAllocator(void* arrayData, int32_t length, int8_t** buffer) {
  auto* target = resizedTarget<std::vector<uint8_t>>(arrayData, length, 1);
  if (target == nullptr) return false;
  *buffer = reinterpret_cast<int8_t*>(target->data());
  return true;
}

// A fixed-size byte array accepts exactly its own size and is filled in place.
template <size_t N>
[[nodiscard]] bool fixedByteArrayAllocator(void* arrayData, int32_t length, int8_t** buffer) {
  auto* target = static_cast<std::array<uint8_t, N>*>(arrayData);
  if (length != static_cast<int32_t>(N)) return false;
  *buffer = reinterpret_cast<int8_t*>(target->data());
  return true;
}

template <typename T>
[[nodiscard]] bool fitsInt32(const std::vector<T>& v) {
  return v.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

[[nodiscard]] inline binder_status_t writeValue(AParcel* p, const std::vector<int32_t>& v) {
  if (!fitsInt32(v)) return STATUS_BAD_VALUE;
  return AParcel_writeInt32Array(p, v.data(), static_cast<int32_t>(v.size()));
}
[[nodiscard]] inline binder_status_t readValue(const AParcel* p, std::vector<int32_t>* v) {
  ArrayTarget<std::vector<int32_t>> ctx{v, p};
  return AParcel_readInt32Array(p, &ctx, int32VectorAllocator);
}

[[nodiscard]] inline binder_status_t writeValue(AParcel* p, const std::vector<uint8_t>& v) {
  if (!fitsInt32(v)) return STATUS_BAD_VALUE;
  return AParcel_writeByteArray(p, reinterpret_cast<const int8_t*>(v.data()),
                                static_cast<int32_t>(v.size()));
}
[[nodiscard]] inline binder_status_t readValue(const AParcel* p, std::vector<uint8_t>* v) {
  ArrayTarget<std::vector<uint8_t>> ctx{v, p};
  return AParcel_readByteArray(p, &ctx, byteVectorAllocator);
}

template <size_t N>
[[nodiscard]] binder_status_t writeValue(AParcel* p, const std::array<uint8_t, N>& v) {
  return AParcel_writeByteArray(p, reinterpret_cast<const int8_t*>(v.data()),
                                static_cast<int32_t>(N));
}
template <size_t N>
[[nodiscard]] binder_status_t readValue(const AParcel* p, std::array<uint8_t, N>* v) {
  return AParcel_readByteArray(p, v, fixedByteArrayAllocator<N>);
}

// ---------------------------------------------------------------------------------------------
// Enumerations travel as their int32 value; no value is checked.

template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
[[nodiscard]] binder_status_t writeValue(AParcel* p, E v) {
  static_assert(std::is_same_v<std::underlying_type_t<E>, int32_t>, "enumerations are int-backed");
  return AParcel_writeInt32(p, static_cast<int32_t>(v));
}
template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
[[nodiscard]] binder_status_t readValue(const AParcel* p, E* v) {
  int32_t raw = 0;
  binder_status_t status = AParcel_readInt32(p, &raw);
  if (status == STATUS_OK) *v = static_cast<E>(raw);
  return status;
}

// ---------------------------------------------------------------------------------------------
// Records: the non-null marker, then the record's envelope.

inline constexpr int32_t kNonNullMarker = 1;

template <typename R, std::enable_if_t<kIsRecord<R>, int> = 0>
[[nodiscard]] binder_status_t writeValue(AParcel* p, const R& v) {
  binder_status_t status = AParcel_writeInt32(p, kNonNullMarker);
  if (status != STATUS_OK) return status;
  return v.writeToParcel(p);
}
template <typename R, std::enable_if_t<kIsRecord<R>, int> = 0>
[[nodiscard]] binder_status_t readValue(const AParcel* p, R* v) {
  int32_t marker = 0;
  binder_status_t status = AParcel_readInt32(p, &marker);
  if (status != STATUS_OK) return status;
  if (marker == 0) return STATUS_UNEXPECTED_NULL;
  return v->readFromParcel(p);
}

// Record arrays: the platform calls back per element; elements are read in place.
template <typename R>
[[nodiscard]] bool recordVectorAllocator(void* arrayData, int32_t length) {
  // Every element carries at least its 4-byte marker.
  return resizedTarget<std::vector<R>>(arrayData, length, sizeof(int32_t)) != nullptr;
}
template <typename R>
[[nodiscard]] binder_status_t readRecordElement(const AParcel* p, void* arrayData, size_t index) {
  auto* ctx = static_cast<ArrayTarget<std::vector<R>>*>(arrayData);
  return readValue(p, &(*ctx->target)[index]);
}
template <typename R>
[[nodiscard]] binder_status_t writeRecordElement(AParcel* p, const void* arrayData, size_t index) {
  const auto* v = static_cast<const std::vector<R>*>(arrayData);
  return writeValue(p, (*v)[index]);
}

template <typename R, std::enable_if_t<kIsRecord<R>, int> = 0>
[[nodiscard]] binder_status_t writeValue(AParcel* p, const std::vector<R>& v) {
  if (!fitsInt32(v)) return STATUS_BAD_VALUE;
  return AParcel_writeParcelableArray(p, &v, static_cast<int32_t>(v.size()), writeRecordElement<R>);
}
template <typename R, std::enable_if_t<kIsRecord<R>, int> = 0>
[[nodiscard]] binder_status_t readValue(const AParcel* p, std::vector<R>* v) {
  ArrayTarget<std::vector<R>> ctx{v, p};
  return AParcel_readParcelableArray(p, &ctx, recordVectorAllocator<R>, readRecordElement<R>);
}

// ---------------------------------------------------------------------------------------------
// Interface references: the interface's own parcel functions, null allowed both ways.

template <typename I>
[[nodiscard]] binder_status_t writeValue(AParcel* p, const std::shared_ptr<I>& v) {
  return I::writeToParcel(p, v);
}
template <typename I>
[[nodiscard]] binder_status_t readValue(const AParcel* p, std::shared_ptr<I>* v) {
  return I::readFromParcel(p, v);
}

// ---------------------------------------------------------------------------------------------
// Sequences of values: argument lists and record fields.

// Runs `step(item)` on each item of the tuple `items` in order until one returns a code other
// than STATUS_OK, and returns that code (STATUS_OK when every step succeeded). This is the one
// spelling of "the first failure ends it" for argument lists and field lists.
template <typename Items, typename Step>
[[nodiscard]] binder_status_t untilFailure(Items&& items, Step&& step) {
  binder_status_t status = STATUS_OK;
  std::apply([&](auto&&... item) { (void)(((status = step(item)) == STATUS_OK) && ...); },
             std::forward<Items>(items));
  return status;
}

// True when T has a wire form above: a codec pair reads and writes exactly this type. Checked
// where a type is named (a record's field list, a method table) so that a type without one is
// reported there, by name, instead of as a failed overload deep in this file.
template <typename T, typename = void>
struct HasWireForm : std::false_type {};
template <typename T>
struct HasWireForm<
    T, std::void_t<decltype(readValue(std::declval<const AParcel*>(), std::declval<T*>())),
                   decltype(writeValue(std::declval<AParcel*>(), std::declval<const T&>()))>>
    : std::true_type {};
template <typename T>
inline constexpr bool kHasWireForm = HasWireForm<T>::value;

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
