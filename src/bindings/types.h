// The catalog's type model (zeld/catalog.h) for every value kind of the codec: one
// catalog::Type per C++ type, whose read and write go through the codec's readValue/writeValue,
// so a value has one wire form whether a proxy, a stub or a tool moves it.
//
// A record's description needs its field list, which only the record's own source sees. So
// recordDescription<R>() is declared here and defined once per record, by ZELD_RECORD_MEMBERS
// in the record's source (and for the platform's GnssLocation in gnss_types.cpp). A method that
// carries the record refers to that symbol, so a static link keeps every description a method
// needs, and a record without one does not link.
#pragma once

#include "bindings/codec.h"

#include <zeld/catalog.h>

#include <android/binder_auto_utils.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

// The type's name without its package prefix: "NlpLocation", "IGeofenceInterface.Point".
[[nodiscard]] std::string typeNameFromDescriptor(const char* descriptor);

// Enumerations carry no descriptor, so an enumeration's name is read off its C++ name, which
// the compiler spells in full in this function's signature: "... [with Enum = aidl::x::E; ...]"
// or "... [Enum = aidl::x::E]". Every source that names the enumeration gets the same name.
template <typename Enum>
constexpr std::string_view cppNameOf() {
  const std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::string_view kMarker = "Enum = ";
  const size_t start = signature.find(kMarker);
  if (start == std::string_view::npos) return {};
  const std::string_view rest = signature.substr(start + kMarker.size());
  return rest.substr(0, rest.find_first_of(";]"));
}

// "CorvaneStatus", "ICellFenceInterface.CellFenceSwitchStatus": the C++ name in the
// `aidl::<package>` namespace read as a descriptor, then named as a descriptor is.
template <typename Enum>
[[nodiscard]] std::string enumName() {
  constexpr std::string_view kRoot = "aidl::";
  constexpr std::string_view cppName = cppNameOf<Enum>();
  static_assert(cppName.substr(0, kRoot.size()) == kRoot,
                "an enumeration of the interface language is declared in namespace aidl::");
  std::string descriptor(cppName.substr(kRoot.size()));
  for (size_t at = descriptor.find("::"); at != std::string::npos; at = descriptor.find("::", at))
    descriptor.replace(at, 2, ".");
  return typeNameFromDescriptor(descriptor.c_str());
}

// A record's catalog type and the conversions between its class and catalog::Value.
struct RecordDescription {
  catalog::Type type;
  void (*toValue)(const void* record, catalog::Value* value);
  bool (*fromValue)(const catalog::Value& value, void* record);
};

template <typename R>
const RecordDescription& recordDescription();

// ---------------------------------------------------------------------------------------------
// Conversions between C++ values and catalog::Value; fromValue is false for a value that does
// not fit the type.

template <typename T, typename = void>
struct ValueKind;

template <typename T>
void toValue(const T& object, catalog::Value* value) {
  ValueKind<T>::toValue(object, value);
}
template <typename T>
[[nodiscard]] bool fromValue(const catalog::Value& value, T* object) {
  return ValueKind<T>::fromValue(value, object);
}

template <typename T>
const catalog::Type& typeOf() {
  if constexpr (kIsRecord<T>) {
    return recordDescription<T>().type;
  } else {
    static const catalog::Type type = ValueKind<T>::describe();
    return type;
  }
}

// Reads or writes one value of T through the codec.
template <typename T>
[[nodiscard]] binder_status_t readAs(const AParcel* parcel, catalog::Value* value) {
  T object{};
  binder_status_t status = readValue(parcel, &object);
  if (status != STATUS_OK) return status;
  *value = catalog::Value{};
  toValue(object, value);
  return STATUS_OK;
}
template <typename T>
[[nodiscard]] binder_status_t writeAs(AParcel* parcel, const catalog::Value& value) {
  T object{};
  if (!fromValue(value, &object)) return STATUS_BAD_VALUE;
  return writeValue(parcel, object);
}

// Integers, chars, bytes and enumerations live in Value::integer, checked against [Min, Max].
template <typename T, int64_t Min, int64_t Max>
struct IntegerKind {
  static void toValue(const T& object, catalog::Value* value) {
    value->integer = static_cast<int64_t>(object);
  }
  [[nodiscard]] static bool fromValue(const catalog::Value& value, T* object) {
    if (value.integer < Min || value.integer > Max) return false;
    *object = static_cast<T>(value.integer);
    return true;
  }
};

template <>
struct ValueKind<int32_t> : IntegerKind<int32_t, INT32_MIN, INT32_MAX> {
  [[nodiscard]] static catalog::Type describe() {
    return catalog::Type::plain(catalog::Kind::kInt, "int", readAs<int32_t>, writeAs<int32_t>);
  }
};
template <>
struct ValueKind<int64_t> : IntegerKind<int64_t, INT64_MIN, INT64_MAX> {
  [[nodiscard]] static catalog::Type describe() {
    return catalog::Type::plain(catalog::Kind::kLong, "long", readAs<int64_t>, writeAs<int64_t>);
  }
};
template <>
struct ValueKind<char16_t> : IntegerKind<char16_t, 0, UINT16_MAX> {
  [[nodiscard]] static catalog::Type describe() {
    return catalog::Type::plain(catalog::Kind::kChar, "char", readAs<char16_t>, writeAs<char16_t>);
  }
};
// A byte accepts -128..255, so that both signed and unsigned habits work.
template <>
struct ValueKind<int8_t> : IntegerKind<int8_t, INT8_MIN, UINT8_MAX> {
  [[nodiscard]] static catalog::Type describe() {
    return catalog::Type::plain(catalog::Kind::kByte, "byte", readAs<int8_t>, writeAs<int8_t>);
  }
};
// The elements of byte[] and byte[N]: read and written only with their array.
template <>
struct ValueKind<uint8_t> : IntegerKind<uint8_t, INT8_MIN, UINT8_MAX> {
  [[nodiscard]] static catalog::Type describe() {
    return catalog::Type::plain(catalog::Kind::kByte, "byte", nullptr, nullptr);
  }
};
template <typename E>
struct ValueKind<E, std::enable_if_t<std::is_enum_v<E>>> : IntegerKind<E, INT32_MIN, INT32_MAX> {
  [[nodiscard]] static catalog::Type describe() {
    return catalog::Type::plain(catalog::Kind::kEnum, enumName<E>(), readAs<E>, writeAs<E>);
  }
};

template <typename T, catalog::Kind K>
struct RealKind {
  [[nodiscard]] static catalog::Type describe() {
    return catalog::Type::plain(K, K == catalog::Kind::kFloat ? "float" : "double", readAs<T>,
                                writeAs<T>);
  }
  static void toValue(const T& object, catalog::Value* value) { value->real = object; }
  [[nodiscard]] static bool fromValue(const catalog::Value& value, T* object) {
    *object = static_cast<T>(value.real);
    return true;
  }
};
template <>
struct ValueKind<float> : RealKind<float, catalog::Kind::kFloat> {};
template <>
struct ValueKind<double> : RealKind<double, catalog::Kind::kDouble> {};

template <>
struct ValueKind<bool> {
  [[nodiscard]] static catalog::Type describe() {
    return catalog::Type::plain(catalog::Kind::kBoolean, "boolean", readAs<bool>, writeAs<bool>);
  }
  static void toValue(const bool& object, catalog::Value* value) { value->boolean = object; }
  [[nodiscard]] static bool fromValue(const catalog::Value& value, bool* object) {
    *object = value.boolean;
    return true;
  }
};

template <>
struct ValueKind<std::string> {
  [[nodiscard]] static catalog::Type describe() {
    return catalog::Type::plain(catalog::Kind::kString, "String", readAs<std::string>,
                                writeAs<std::string>);
  }
  static void toValue(const std::string& object, catalog::Value* value) { value->text = object; }
  [[nodiscard]] static bool fromValue(const catalog::Value& value, std::string* object) {
    *object = value.text;
    return true;
  }
};

// Arrays keep their elements in Value::items.
template <typename Sequence>
void itemsToValue(const Sequence& objects, catalog::Value* value) {
  value->items.resize(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) toValue(objects[i], &value->items[i]);
}
template <typename Sequence>
[[nodiscard]] bool itemsFromValue(const catalog::Value& value, Sequence* objects) {
  for (size_t i = 0; i < value.items.size(); ++i) {
    if (!fromValue(value.items[i], &(*objects)[i])) return false;
  }
  return true;
}

template <typename T>
struct ValueKind<std::vector<T>> {
  [[nodiscard]] static catalog::Type describe() {
    const catalog::Type& element = typeOf<T>();
    return catalog::Type::array(element, readAs<std::vector<T>>, writeAs<std::vector<T>>);
  }
  static void toValue(const std::vector<T>& objects, catalog::Value* value) {
    itemsToValue(objects, value);
  }
  [[nodiscard]] static bool fromValue(const catalog::Value& value, std::vector<T>* objects) {
    objects->resize(value.items.size());
    return itemsFromValue(value, objects);
  }
};

template <typename T, size_t N>
struct ValueKind<std::array<T, N>> {
  [[nodiscard]] static catalog::Type describe() {
    const catalog::Type& element = typeOf<T>();
    return catalog::Type::fixedArray(element, N, readAs<std::array<T, N>>,
                                     writeAs<std::array<T, N>>);
  }
  static void toValue(const std::array<T, N>& objects, catalog::Value* value) {
    itemsToValue(objects, value);
  }
  [[nodiscard]] static bool fromValue(const catalog::Value& value, std::array<T, N>* objects) {
    return value.items.size() == N && itemsFromValue(value, objects);
  }
};

template <typename R>
struct ValueKind<R, std::enable_if_t<kIsRecord<R>>> {
  static void toValue(const R& object, catalog::Value* value) {
    recordDescription<R>().toValue(&object, value);
  }
  [[nodiscard]] static bool fromValue(const catalog::Value& value, R* object) {
    return recordDescription<R>().fromValue(value, object);
  }
};

// Interface references travel as the binder itself: the same one strong binder that
// I::writeToParcel and I::readFromParcel move, so that a tool can pass a binder of its own class.
[[nodiscard]] binder_status_t readBinderValue(const AParcel* parcel, catalog::Value* value);
[[nodiscard]] binder_status_t writeBinderValue(AParcel* parcel, const catalog::Value& value);

template <typename I>
struct ValueKind<std::shared_ptr<I>> {
  [[nodiscard]] static catalog::Type describe() {
    return catalog::Type::interface(typeNameFromDescriptor(I::descriptor), I::descriptor,
                                    readBinderValue, writeBinderValue);
  }
  static void toValue(const std::shared_ptr<I>& object, catalog::Value* value) {
    value->binder = object ? object->asBinder() : ndk::SpAIBinder();
  }
  [[nodiscard]] static bool fromValue(const catalog::Value& value, std::shared_ptr<I>* object) {
    *object = I::fromBinder(value.binder);
    return true;
  }
};

// ---------------------------------------------------------------------------------------------
// Records: built from the field list in the record's source (see record.h).

template <typename R, const auto& Fields>
void recordToValue(const void* record, catalog::Value* value) {
  const R& object = *static_cast<const R*>(record);
  value->items.clear();
  std::apply(
      [&](const auto&... f) { (toValue(object.*(f.member), &value->items.emplace_back()), ...); },
      Fields);
}

template <typename R, const auto& Fields>
[[nodiscard]] bool recordFromValue(const catalog::Value& value, void* record) {
  R& object = *static_cast<R*>(record);
  if (value.items.size() != std::tuple_size_v<std::decay_t<decltype(Fields)>>) return false;
  size_t index = 0;
  return std::apply(
      [&](const auto&... f) {
        return (fromValue(value.items[index++], &(object.*(f.member))) && ...);
      },
      Fields);
}

template <typename F>
struct FieldType;
template <template <typename, typename> class FieldT, typename R, typename T>
struct FieldType<FieldT<R, T>> {
  using type = T;
};

// `opaque` marks a record whose envelope is another package's (the platform's GnssLocation).
template <typename R, const auto& Fields>
RecordDescription describeRecord(const char* descriptor, bool opaque) {
  catalog::Type type = catalog::Type::record(typeNameFromDescriptor(descriptor), descriptor, opaque,
                                             readAs<R>, writeAs<R>);
  std::apply(
      [&](const auto&... f) {
        (type.fields.push_back(
             {f.name, &typeOf<typename FieldType<std::decay_t<decltype(f)>>::type>()}),
         ...);
      },
      Fields);
  return RecordDescription{std::move(type), recordToValue<R, Fields>, recordFromValue<R, Fields>};
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings

// Defines recordDescription<TYPE>() from the record's field list; used by ZELD_RECORD_MEMBERS
// and for the platform's records.
#define ZELD_RECORD_DESCRIPTION(TYPE, FIELDS, OPAQUE)                                             \
  template <>                                                                                     \
  const ::aidl::vendor::tavlo::hardware::zeld::bindings::RecordDescription&                       \
  aidl::vendor::tavlo::hardware::zeld::bindings::recordDescription<TYPE>() {                      \
    static const ::aidl::vendor::tavlo::hardware::zeld::bindings::RecordDescription description = \
        ::aidl::vendor::tavlo::hardware::zeld::bindings::describeRecord<TYPE, FIELDS>(            \
            TYPE::descriptor, OPAQUE);                                                            \
    return description;                                                                           \
  }
