/*
 * Host stand-in for the binder NDK: C++ readers and writers of parcel values (namespace ndk).
 *
 * One pair, ndk::AParcel_writeData / ndk::AParcel_readData, writes and reads any value an
 * interface carries; the named helpers below it are the same operations under the names code
 * written for other packages calls. The layout is the one of <android/binder_parcel.h>:
 *
 *   numbers, bool, char16_t          as the matching AParcel_write<Type>
 *   enums                            as their underlying type (int8_t ones as a byte)
 *   std::string                      a UTF-16 string; std::optional<std::string> may be null
 *   SpAIBinder                       a strong binder slot (null allowed)
 *   ScopedFileDescriptor             a parcel file descriptor (null allowed)
 *   parcelable P                     int32 1, then P::writeToParcel; std::optional<P> and
 *                                    std::unique_ptr<P> write int32 0 for null
 *   std::vector<T>                   int32 count (-1 for a null std::optional vector), then the
 *                                    elements; uint8_t/int8_t, bool, char16_t and number
 *                                    vectors use the parcel's array calls
 *
 * Readers of a non-optional value refuse a null one with STATUS_UNEXPECTED_NULL.
 */
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_parcel.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ndk {

namespace internal {

// Moves C++ values into and out of a parcel by choosing, at compile time, the C call that fits the
// value's type. The traits sort out vectors, parcelables and plain array elements; the central
// write and read templates test them in an if constexpr chain and call each other again for enums,
// vector elements and the contents of an optional. When reading strings and vectors, callbacks
// size a std::optional that the caller supplies, so null arrives as an empty optional, which the
// non-optional overloads turn into an error. Numbers and strings carry no type tag, so a reader
// must ask for the same types in the same order as the writer. The named helpers at the end
// forward to these templates, and the required binder and descriptor forms add a null check.
template <typename T, typename = void>
struct isParcelable : std::false_type {};
// Chosen when both member calls compile: writeToParcel on a const object and readFromParcel on a
// mutable one. A type with just one of them, or with a non-const writeToParcel, counts as no
// parcelable and ends at the static_assert of the templates below.
template <typename T>
struct isParcelable<T, std::void_t<decltype(std::declval<const T&>().writeToParcel(nullptr)),
                                   decltype(std::declval<T&>().readFromParcel(nullptr))>>
    : std::true_type {};

// Matches std::vector with its default allocator; a vector with another allocator falls back to
// false.
template <typename T>
struct isVector : std::false_type {};
template <typename T>
struct isVector<std::vector<T>> : std::true_type {};

// Element types whose vectors are contiguous and can be handed to a C array call as one pointer.
// bool is left out because std::vector<bool> packs its bits and has no data() pointer.
template <typename T>
constexpr bool isPlainArrayElement =
    std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> ||
    std::is_same_v<T, uint64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t>;

// False for each T, but dependent on T, so a static_assert on it fires when its branch is
// instantiated and not when the template is merely parsed.
template <typename T>
struct dependentFalse : std::false_type {};

}  // namespace internal

// The overloads are declared ahead of the bodies because the bodies call each other. For an
// element such as std::optional<std::string>, argument-dependent lookup searches std and the
// global namespace but not ndk, so an overload declared after the caller would not be found.
template <typename T>
[[nodiscard]] binder_status_t AParcel_writeData(AParcel* parcel, const T& value);
template <typename T>
[[nodiscard]] binder_status_t AParcel_writeData(AParcel* parcel, const std::optional<T>& value);
template <typename P>
[[nodiscard]] binder_status_t AParcel_writeData(AParcel* parcel, const std::unique_ptr<P>& value);
template <typename T>
[[nodiscard]] binder_status_t AParcel_readData(const AParcel* parcel, T* value);
template <typename T>
[[nodiscard]] binder_status_t AParcel_readData(const AParcel* parcel, std::optional<T>* value);
template <typename P>
[[nodiscard]] binder_status_t AParcel_readData(const AParcel* parcel, std::unique_ptr<P>* value);

// -------------------------------------------------------------------------------------------------
// Single values

/* Writes `value` (see the table above). */
template <typename T>
[[nodiscard]] binder_status_t AParcel_writeData(AParcel* parcel, const T& value) {
  // The tests compare exact types, so no value is silently widened: a short, for example, matches
  // no branch and is rejected at compile time.
  if constexpr (std::is_same_v<T, bool>) {
    return ::AParcel_writeBool(parcel, value);
  } else if constexpr (std::is_same_v<T, char16_t>) {
    return ::AParcel_writeChar(parcel, value);
  } else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t>) {
    // A uint8_t keeps its bits through the cast. 200 becomes -56 and is stored sign-extended as
    // 0xFFFFFFC8; the reader takes the low 8 bits, 0xC8, which is 200 again.
    return ::AParcel_writeByte(parcel, static_cast<int8_t>(value));
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return ::AParcel_writeInt32(parcel, value);
  } else if constexpr (std::is_same_v<T, uint32_t>) {
    return ::AParcel_writeUint32(parcel, value);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    return ::AParcel_writeInt64(parcel, value);
  } else if constexpr (std::is_same_v<T, uint64_t>) {
    return ::AParcel_writeUint64(parcel, value);
  } else if constexpr (std::is_same_v<T, float>) {
    return ::AParcel_writeFloat(parcel, value);
  } else if constexpr (std::is_same_v<T, double>) {
    return ::AParcel_writeDouble(parcel, value);
  } else if constexpr (std::is_enum_v<T>) {
    // Calls the template again with the underlying integer, so the enum's underlying type must
    // itself be one of the types handled above.
    return AParcel_writeData(parcel, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    // The length comes from size(), not from a search for NUL. An empty string is written with
    // length 0 and stays distinct from a null one, which has length -1.
    return ::AParcel_writeString(parcel, value.data(), static_cast<int32_t>(value.size()));
  } else if constexpr (std::is_same_v<T, SpAIBinder>) {
    // The parcel takes a reference of its own, so `value` keeps the one it holds.
    return ::AParcel_writeStrongBinder(parcel, value.get());
  } else if constexpr (std::is_same_v<T, ScopedFileDescriptor>) {
    // The parcel stores a duplicate, so `value` still owns and closes its descriptor.
    return ::AParcel_writeParcelFileDescriptor(parcel, value.get());
  } else if constexpr (internal::isVector<T>::value) {
    using E = typename T::value_type;
    const auto length = static_cast<int32_t>(value.size());
    // The bits cannot be passed as an array, so the vector's address travels as the opaque pointer
    // and the lambda fetches one element per index. The lambda captures nothing, which is what
    // lets it convert to the C function pointer.
    if constexpr (std::is_same_v<E, bool>) {
      return ::AParcel_writeBoolArray(parcel, &value, length, [](const void* data, size_t i) {
        return static_cast<bool>((*static_cast<const std::vector<bool>*>(data))[i]);
      });
    } else if constexpr (std::is_same_v<E, uint8_t>) {
      // Bytes are packed and padded as a whole: three elements take 4 bytes of count, 3 of data
      // and 1 of padding.
      return ::AParcel_writeByteArray(parcel, reinterpret_cast<const int8_t*>(value.data()),
                                      length);
    } else if constexpr (internal::isPlainArrayElement<E> && !std::is_same_v<E, int8_t>) {
      // E is one of these seven types here, so exactly one of the following returns is compiled
      // in. A type added to isPlainArrayElement needs a line here too, or this branch would end
      // without a return.
      if constexpr (std::is_same_v<E, int32_t>)
        return ::AParcel_writeInt32Array(parcel, value.data(), length);
      if constexpr (std::is_same_v<E, uint32_t>)
        return ::AParcel_writeUint32Array(parcel, value.data(), length);
      if constexpr (std::is_same_v<E, int64_t>)
        return ::AParcel_writeInt64Array(parcel, value.data(), length);
      if constexpr (std::is_same_v<E, uint64_t>)
        return ::AParcel_writeUint64Array(parcel, value.data(), length);
      if constexpr (std::is_same_v<E, float>)
        return ::AParcel_writeFloatArray(parcel, value.data(), length);
      if constexpr (std::is_same_v<E, double>)
        return ::AParcel_writeDoubleArray(parcel, value.data(), length);
      if constexpr (std::is_same_v<E, char16_t>)
        return ::AParcel_writeCharArray(parcel, value.data(), length);
    } else if constexpr (std::is_same_v<E, int8_t>) {
      return ::AParcel_writeByteArray(parcel, value.data(), length);
    } else {
      // Strings, parcelables, enums, binders, descriptors and nested vectors are written one by
      // one after the count. A vector of int8_t enums also comes here, so each element takes a
      // 4-byte slot instead of being packed; readVector treats it the same way.
      if (binder_status_t status = ::AParcel_writeInt32(parcel, length); status != STATUS_OK) {
        return status;
      }
      for (const E& element : value) {
        // A failing element ends the loop, but the count and the elements before it remain in the
        // parcel.
        if (binder_status_t status = AParcel_writeData(parcel, element); status != STATUS_OK) {
          return status;
        }
      }
      return STATUS_OK;
    }
  } else if constexpr (internal::isParcelable<T>::value) {
    // The marker 1 tells the reader that fields follow; a null optional or unique_ptr puts 0 in
    // the same place. P::writeToParcel must not write the marker itself.
    if (binder_status_t status = ::AParcel_writeInt32(parcel, 1); status != STATUS_OK) {
      return status;
    }
    return value.writeToParcel(parcel);
  } else {
    static_assert(internal::dependentFalse<T>::value, "ndk::AParcel_writeData: unsupported type");
  }
}

/* Writes a value that may be null: std::optional<T> (and std::unique_ptr<P> of a parcelable). */
template <typename T>
[[nodiscard]] binder_status_t AParcel_writeData(AParcel* parcel, const std::optional<T>& value) {
  // How null is written depends on the type: length -1 for a string, count -1 for a vector, marker
  // 0 for a parcelable. Present values go through the non-optional overload, so their bytes are
  // the same whether or not the type is optional.
  if constexpr (std::is_same_v<T, std::string>) {
    if (!value) return ::AParcel_writeString(parcel, nullptr, -1);
    return AParcel_writeData(parcel, *value);
  } else if constexpr (internal::isVector<T>::value) {
    if (!value) return ::AParcel_writeInt32(parcel, -1);
    return AParcel_writeData(parcel, *value);
  } else {
    // An optional number, bool, enum or binder stops here at compile time, as the layout gives
    // those no null marker of this kind.
    static_assert(internal::isParcelable<T>::value, "ndk::AParcel_writeData: unsupported type");
    if (!value) return ::AParcel_writeInt32(parcel, 0);
    return AParcel_writeData(parcel, *value);
  }
}

// Gives the same bytes as std::optional<P>, so one side may use a unique_ptr and the other an
// optional.
template <typename P>
[[nodiscard]] binder_status_t AParcel_writeData(AParcel* parcel, const std::unique_ptr<P>& value) {
  static_assert(internal::isParcelable<P>::value, "ndk::AParcel_writeData: unsupported type");
  if (!value) return ::AParcel_writeInt32(parcel, 0);
  // Dereferencing selects the parcelable branch above, which writes the marker 1 before the
  // fields.
  return AParcel_writeData(parcel, *value);
}

namespace internal {

// Storage for a string of `length` bytes with its NUL (see AParcel_stringAllocator).
[[nodiscard]] inline bool allocateString(void* data, int32_t length, char** buffer) {
  // `data` must point to exactly this optional type. The cast through void* is unchecked, so a
  // reader has to pair this callback with a matching argument.
  auto* out = static_cast<std::optional<std::string>*>(data);
  // Null is accepted here and recorded as an empty optional; refusing it is left to the overloads
  // for non-optional values. *buffer is not set in this case.
  if (length < 0) {
    out->reset();
    return true;
  }
  // The length includes the terminating NUL, so the string is made one character longer than its
  // text until the reader trims it.
  out->emplace(static_cast<size_t>(length), '\0');
  *buffer = (*out)->data();
  return true;
}

// Array counterpart of allocateString. The storage belongs to the vector inside the optional and
// is not resized afterwards, so the pointer stays valid while the C reader fills it.
template <typename E>
[[nodiscard]] bool allocateArray(void* data, int32_t length, E** buffer) {
  auto* out = static_cast<std::optional<std::vector<E>>*>(data);
  if (length < 0) {
    out->reset();
    return true;
  }
  // A length of 0 gives a present but empty vector, which stays distinct from the null array
  // handled above.
  out->emplace(static_cast<size_t>(length));
  *buffer = (*out)->data();
  return true;
}

// Reads a vector that may be null into *out.
template <typename E>
[[nodiscard]] binder_status_t readVector(const AParcel* parcel,
                                         std::optional<std::vector<E>>* out) {
  // As on the writing side, packed bools need two callbacks: one sizes the vector, the other
  // stores each bit by index.
  if constexpr (std::is_same_v<E, bool>) {
    return ::AParcel_readBoolArray(
        parcel, out,
        [](void* data, int32_t length) {
          auto* vector = static_cast<std::optional<std::vector<bool>>*>(data);
          if (length < 0) {
            vector->reset();
          } else {
            vector->emplace(static_cast<size_t>(length));
          }
          return true;
        },
        [](void* data, size_t i, bool value) {
          (**static_cast<std::optional<std::vector<bool>>*>(data))[i] = value;
        });
  } else if constexpr (std::is_same_v<E, int8_t>) {
    return ::AParcel_readByteArray(parcel, out, allocateArray<int8_t>);
  } else if constexpr (std::is_same_v<E, uint8_t>) {
    // The C reader wants an int8_t** while the vector holds uint8_t, so the storage is obtained
    // through a local pointer of the right type and then reinterpreted. For a null array `raw`
    // stays null.
    return ::AParcel_readByteArray(parcel, out, [](void* data, int32_t length, int8_t** buffer) {
      uint8_t* raw = nullptr;
      const bool ok = allocateArray<uint8_t>(data, length, &raw);
      *buffer = reinterpret_cast<int8_t*>(raw);
      return ok;
    });
  } else if constexpr (std::is_same_v<E, int32_t>) {
    return ::AParcel_readInt32Array(parcel, out, allocateArray<int32_t>);
  } else if constexpr (std::is_same_v<E, uint32_t>) {
    return ::AParcel_readUint32Array(parcel, out, allocateArray<uint32_t>);
  } else if constexpr (std::is_same_v<E, int64_t>) {
    return ::AParcel_readInt64Array(parcel, out, allocateArray<int64_t>);
  } else if constexpr (std::is_same_v<E, uint64_t>) {
    return ::AParcel_readUint64Array(parcel, out, allocateArray<uint64_t>);
  } else if constexpr (std::is_same_v<E, float>) {
    return ::AParcel_readFloatArray(parcel, out, allocateArray<float>);
  } else if constexpr (std::is_same_v<E, double>) {
    return ::AParcel_readDoubleArray(parcel, out, allocateArray<double>);
  } else if constexpr (std::is_same_v<E, char16_t>) {
    return ::AParcel_readCharArray(parcel, out, allocateArray<char16_t>);
  } else {
    // Counterpart of the element-by-element writer. No C array call covers these types, so the
    // null test and the count check are done here.
    int32_t length = 0;
    if (binder_status_t status = ::AParcel_readInt32(parcel, &length); status != STATUS_OK) {
      return status;
    }
    // Any negative count is taken as null, not just -1.
    if (length < 0) {
      out->reset();
      return STATUS_OK;
    }
    // Every element takes at least 4 bytes: a hostile count cannot ask for more memory than
    // the parcel holds.
    const int32_t left = ::AParcel_getDataSize(parcel) - ::AParcel_getDataPosition(parcel);
    // With 12 bytes left a count of 3 passes and 4 is refused. Dividing `left` avoids the overflow
    // that multiplying a large count by 4 could cause. The position already lies past the count,
    // so `left` covers the elements alone.
    if (length > left / 4) return STATUS_BAD_VALUE;
    // The elements are default-constructed first and then read in place, so E needs a default
    // constructor.
    out->emplace(static_cast<size_t>(length));
    for (E& element : **out) {
      // The overload follows E: a plain std::string element refuses null, a
      // std::optional<std::string> element accepts it. After a failure *out still holds the
      // vector, with the remaining elements in their default state.
      if (binder_status_t status = AParcel_readData(parcel, &element); status != STATUS_OK) {
        return status;
      }
    }
    return STATUS_OK;
  }
}

}  // namespace internal

/* Reads a value written by AParcel_writeData; a null one is refused. */
template <typename T>
[[nodiscard]] binder_status_t AParcel_readData(const AParcel* parcel, T* value) {
  // The branches mirror those of AParcel_writeData; a type added to one chain needs its partner in
  // the other, with the same layout.
  if constexpr (std::is_same_v<T, bool>) {
    return ::AParcel_readBool(parcel, value);
  } else if constexpr (std::is_same_v<T, char16_t>) {
    return ::AParcel_readChar(parcel, value);
  } else if constexpr (std::is_same_v<T, int8_t>) {
    return ::AParcel_readByte(parcel, value);
  } else if constexpr (std::is_same_v<T, uint8_t>) {
    // int8_t and uint8_t may alias each other, so the byte is stored straight into the caller's
    // variable.
    return ::AParcel_readByte(parcel, reinterpret_cast<int8_t*>(value));
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return ::AParcel_readInt32(parcel, value);
  } else if constexpr (std::is_same_v<T, uint32_t>) {
    return ::AParcel_readUint32(parcel, value);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    return ::AParcel_readInt64(parcel, value);
  } else if constexpr (std::is_same_v<T, uint64_t>) {
    return ::AParcel_readUint64(parcel, value);
  } else if constexpr (std::is_same_v<T, float>) {
    return ::AParcel_readFloat(parcel, value);
  } else if constexpr (std::is_same_v<T, double>) {
    return ::AParcel_readDouble(parcel, value);
  } else if constexpr (std::is_enum_v<T>) {
    // Read into a raw integer first, so *value is untouched on failure. The number is not compared
    // with the declared enumerators, so a value from a newer peer may match none of them.
    std::underlying_type_t<T> raw{};
    if (binder_status_t status = AParcel_readData(parcel, &raw); status != STATUS_OK) {
      return status;
    }
    *value = static_cast<T>(raw);
    return STATUS_OK;
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Reading into a local optional lets null be told from an empty string and leaves *value as it
    // was on failure or null.
    std::optional<std::string> read;
    if (binder_status_t status = AParcel_readData(parcel, &read); status != STATUS_OK) {
      return status;
    }
    if (!read) return STATUS_UNEXPECTED_NULL;
    *value = std::move(*read);
    return STATUS_OK;
  } else if constexpr (std::is_same_v<T, SpAIBinder>) {
    // The C call returns a new reference and set() takes it over, so no further incStrong or
    // decStrong is needed. Null is accepted here; AParcel_readRequiredStrongBinder is the form
    // that refuses it.
    AIBinder* binder = nullptr;
    if (binder_status_t status = ::AParcel_readStrongBinder(parcel, &binder); status != STATUS_OK) {
      return status;
    }
    value->set(binder);
    return STATUS_OK;
  } else if constexpr (std::is_same_v<T, ScopedFileDescriptor>) {
    // As with binders, the new duplicate is handed to `value`, which closes it later, and -1 for a
    // null descriptor is accepted.
    int fd = -1;
    if (binder_status_t status = ::AParcel_readParcelFileDescriptor(parcel, &fd);
        status != STATUS_OK) {
      return status;
    }
    value->set(fd);
    return STATUS_OK;
  } else if constexpr (internal::isVector<T>::value) {
    // The elements are built in a local vector and moved over at the end, so a failure halfway
    // does not leave the caller with a partial result.
    std::optional<T> read;
    if (binder_status_t status = internal::readVector(parcel, &read); status != STATUS_OK) {
      return status;
    }
    if (!read) return STATUS_UNEXPECTED_NULL;
    *value = std::move(*read);
    return STATUS_OK;
  } else if constexpr (internal::isParcelable<T>::value) {
    // Consumes the marker that the writer put before the fields; any non-zero value counts as
    // present.
    int32_t present = 0;
    if (binder_status_t status = ::AParcel_readInt32(parcel, &present); status != STATUS_OK) {
      return status;
    }
    if (present == 0) return STATUS_UNEXPECTED_NULL;
    // The fields are read directly into the caller's object, so after an error it may be partly
    // updated, depending on P::readFromParcel.
    return value->readFromParcel(parcel);
  } else {
    static_assert(internal::dependentFalse<T>::value, "ndk::AParcel_readData: unsupported type");
  }
}

/* Reads a value that may be null. */
template <typename T>
[[nodiscard]] binder_status_t AParcel_readData(const AParcel* parcel, std::optional<T>* value) {
  if constexpr (std::is_same_v<T, std::string>) {
    // For "abc" the allocator is asked for 4 bytes and the string holds the text plus a NUL;
    // dropping the last character leaves size 3. An empty string arrives as length 1 and is
    // trimmed to size 0. A null string leaves the optional empty, so there is nothing to trim.
    binder_status_t status = ::AParcel_readString(parcel, value, internal::allocateString);
    // The reader's length counts the terminating NUL, which a std::string holds apart.
    if (status == STATUS_OK && *value && !(*value)->empty()) (*value)->pop_back();
    return status;
  } else if constexpr (internal::isVector<T>::value) {
    // Reads straight into the caller's optional, unlike the non-optional overload, so a failure
    // partway can leave a partly filled vector there.
    return internal::readVector(parcel, value);
  } else {
    static_assert(internal::isParcelable<T>::value, "ndk::AParcel_readData: unsupported type");
    int32_t present = 0;
    if (binder_status_t status = ::AParcel_readInt32(parcel, &present); status != STATUS_OK) {
      return status;
    }
    // A null parcelable is a successful read: the earlier content is dropped and no fields are
    // consumed.
    if (present == 0) {
      value->reset();
      return STATUS_OK;
    }
    // Starts from a default-constructed P, so no field of an earlier value survives. If reading
    // the fields then fails, the optional is still engaged.
    value->emplace();
    return (*value)->readFromParcel(parcel);
  }
}

template <typename P>
[[nodiscard]] binder_status_t AParcel_readData(const AParcel* parcel, std::unique_ptr<P>* value) {
  // Goes through the optional overload for the marker and the fields, then moves the result to the
  // heap. P must therefore be default-constructible and movable, and *value is replaced only on
  // success.
  std::optional<P> read;
  if (binder_status_t status = AParcel_readData(parcel, &read); status != STATUS_OK) {
    return status;
  }
  *value = read ? std::make_unique<P>(std::move(*read)) : nullptr;
  return STATUS_OK;
}

// -------------------------------------------------------------------------------------------------
// The same operations under their named forms

template <typename T>
[[nodiscard]] binder_status_t AParcel_writeVector(AParcel* parcel, const T& vector) {
  // T may be a vector or an optional vector; overload resolution on it decides whether null can be
  // written.
  return AParcel_writeData(parcel, vector);
}
template <typename T>
[[nodiscard]] binder_status_t AParcel_readVector(const AParcel* parcel, T* vector) {
  // Passing a std::optional vector accepts null; passing a plain vector gives
  // STATUS_UNEXPECTED_NULL for it.
  return AParcel_readData(parcel, vector);
}

[[nodiscard]] inline binder_status_t AParcel_writeString(AParcel* parcel,
                                                         const std::string& value) {
  return AParcel_writeData(parcel, value);
}
[[nodiscard]] inline binder_status_t AParcel_readString(const AParcel* parcel, std::string* value) {
  // A null string on the wire is refused here; the overload taking a std::optional accepts it.
  return AParcel_readData(parcel, value);
}
[[nodiscard]] inline binder_status_t AParcel_writeString(AParcel* parcel,
                                                         const std::optional<std::string>& value) {
  return AParcel_writeData(parcel, value);
}
[[nodiscard]] inline binder_status_t AParcel_readString(const AParcel* parcel,
                                                        std::optional<std::string>* value) {
  return AParcel_readData(parcel, value);
}

/* Binders: a required one refuses null both ways; a nullable one carries it. */
[[nodiscard]] inline binder_status_t AParcel_writeRequiredStrongBinder(AParcel* parcel,
                                                                       const SpAIBinder& binder) {
  // Checked before writing, so a refused binder leaves the parcel as it was.
  if (binder.get() == nullptr) return STATUS_UNEXPECTED_NULL;
  return ::AParcel_writeStrongBinder(parcel, binder.get());
}
[[nodiscard]] inline binder_status_t AParcel_readRequiredStrongBinder(const AParcel* parcel,
                                                                      SpAIBinder* binder) {
  // Read into a local so that the caller's binder keeps its old value when the read fails or gives
  // null. The parcel's position has still moved past a null slot.
  SpAIBinder read;
  if (binder_status_t status = AParcel_readData(parcel, &read); status != STATUS_OK) {
    return status;
  }
  if (read.get() == nullptr) return STATUS_UNEXPECTED_NULL;
  *binder = std::move(read);
  return STATUS_OK;
}
[[nodiscard]] inline binder_status_t AParcel_writeNullableStrongBinder(AParcel* parcel,
                                                                       const SpAIBinder& binder) {
  return ::AParcel_writeStrongBinder(parcel, binder.get());
}
[[nodiscard]] inline binder_status_t AParcel_readNullableStrongBinder(const AParcel* parcel,
                                                                      SpAIBinder* binder) {
  // The SpAIBinder branch lets null through, which is what makes this the nullable form.
  return AParcel_readData(parcel, binder);
}

/* Descriptors: a required one refuses null both ways; a nullable one carries it. */
[[nodiscard]] inline binder_status_t AParcel_writeRequiredParcelFileDescriptor(
    AParcel* parcel, const ScopedFileDescriptor& fd) {
  // Any negative number counts as no descriptor, and the check comes before anything is written.
  if (fd.get() < 0) return STATUS_UNEXPECTED_NULL;
  return ::AParcel_writeParcelFileDescriptor(parcel, fd.get());
}
[[nodiscard]] inline binder_status_t AParcel_readRequiredParcelFileDescriptor(
    const AParcel* parcel, ScopedFileDescriptor* fd) {
  // The local owns the duplicate until it is moved out, so an early return does not leak it.
  ScopedFileDescriptor read;
  if (binder_status_t status = AParcel_readData(parcel, &read); status != STATUS_OK) {
    return status;
  }
  if (read.get() < 0) return STATUS_UNEXPECTED_NULL;
  *fd = std::move(read);
  return STATUS_OK;
}
[[nodiscard]] inline binder_status_t AParcel_writeNullableParcelFileDescriptor(
    AParcel* parcel, const ScopedFileDescriptor& fd) {
  // An empty ScopedFileDescriptor holds -1, which the C call writes as a null descriptor.
  return ::AParcel_writeParcelFileDescriptor(parcel, fd.get());
}
[[nodiscard]] inline binder_status_t AParcel_readNullableParcelFileDescriptor(
    const AParcel* parcel, ScopedFileDescriptor* fd) {
  return AParcel_readData(parcel, fd);
}

/* Parcelables: a required one with its non-null marker; a nullable one may be absent. */
template <typename P>
[[nodiscard]] binder_status_t AParcel_writeParcelable(AParcel* parcel, const P& p) {
  // Writes the marker 1 and then the fields, so calling p.writeToParcel directly is no substitute:
  // the reader would take the first field for the marker.
  return AParcel_writeData(parcel, p);
}
template <typename P>
[[nodiscard]] binder_status_t AParcel_readParcelable(const AParcel* parcel, P* p) {
  // Marker 0 gives STATUS_UNEXPECTED_NULL before P::readFromParcel is called.
  return AParcel_readData(parcel, p);
}
template <typename P>
[[nodiscard]] binder_status_t AParcel_writeNullableParcelable(AParcel* parcel,
                                                              const std::optional<P>& p) {
  return AParcel_writeData(parcel, p);
}
template <typename P>
[[nodiscard]] binder_status_t AParcel_readNullableParcelable(const AParcel* parcel,
                                                             std::optional<P>* p) {
  // Bytes from AParcel_writeParcelable can be read here too, as both forms use the same marker.
  return AParcel_readData(parcel, p);
}

}  // namespace ndk
