// Builds catalog entries (zeld/catalog.h) from an interface's method table.
#pragma once

#include "bindings/method.h"
#include "bindings/stub.h"
#include "bindings/text.h"

#include <zeld/catalog.h>

#include <android/binder_auto_utils.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

// The name of an enumeration, given where it is declared; enumerations carry no descriptor.
template <typename E>
struct EnumName {
  static constexpr const char* value = "enum";
};

// The type's name without its package prefix: "NlpLocation", "IGeofenceInterface.Point".
std::string typeNameFromDescriptor(const char* descriptor);

template <typename T>
struct TypeName {
  static std::string get() {
    if constexpr (std::is_enum_v<T>) {
      return EnumName<T>::value;
    } else {
      return typeNameFromDescriptor(T::descriptor);
    }
  }
};
template <>
struct TypeName<int32_t> {
  static std::string get() { return "int"; }
};
template <>
struct TypeName<int64_t> {
  static std::string get() { return "long"; }
};
template <>
struct TypeName<float> {
  static std::string get() { return "float"; }
};
template <>
struct TypeName<double> {
  static std::string get() { return "double"; }
};
template <>
struct TypeName<bool> {
  static std::string get() { return "boolean"; }
};
template <>
struct TypeName<int8_t> {
  static std::string get() { return "byte"; }
};
template <>
struct TypeName<uint8_t> {
  static std::string get() { return "byte"; }
};
template <>
struct TypeName<char16_t> {
  static std::string get() { return "char"; }
};
template <>
struct TypeName<std::string> {
  static std::string get() { return "String"; }
};
template <typename T>
struct TypeName<std::vector<T>> {
  static std::string get() { return TypeName<T>::get() + "[]"; }
};
template <typename T, size_t N>
struct TypeName<std::array<T, N>> {
  static std::string get() { return TypeName<T>::get() + "[" + std::to_string(N) + "]"; }
};
template <typename I>
struct TypeName<std::shared_ptr<I>> {
  static std::string get() { return typeNameFromDescriptor(I::descriptor); }
};

template <typename Tuple, size_t... I>
std::vector<std::string> typeNames(std::index_sequence<I...>) {
  return {TypeName<std::tuple_element_t<I, Tuple>>::get()...};
}

template <typename Tuple, size_t... I>
void appendTexts(const Tuple& values, std::vector<std::string>* out, std::index_sequence<I...>) {
  (out->push_back(toText(std::get<I>(values))), ...);
}

template <auto Member>
binder_status_t decodeArgumentsText(const AParcel* request, std::vector<std::string>* values) {
  using Sig = Signature<Member>;
  typename Sig::Args args{};
  binder_status_t status = decodeArguments<Member>(request, &args);
  if (status != STATUS_OK) return status;
  values->clear();
  appendTexts(args, values, std::make_index_sequence<Sig::kArgCount>{});
  return STATUS_OK;
}

std::string statusText(const AStatus* status);

template <auto Member>
binder_status_t decodeReplyText(const AParcel* reply, std::string* statusOut,
                                std::string* resultOut) {
  using Sig = Signature<Member>;
  ndk::ScopedAStatus remote;
  binder_status_t status = AParcel_readStatusHeader(reply, remote.getR());
  if (status != STATUS_OK) return status;
  *statusOut = statusText(remote.get());
  resultOut->clear();
  if constexpr (Sig::kHasResult) {
    if (!remote.isOk()) return STATUS_OK;
    typename Sig::Result result{};
    status = readValue(reply, &result);
    if (status != STATUS_OK) return status;
    *resultOut = toText(result);
  }
  return STATUS_OK;
}

template <typename Entry>
catalog::Method describeMethod(const Entry& entry) {
  using Sig = Signature<Entry::kMember>;
  catalog::Method m{entry.code,
                    entry.name,
                    entry.kind == kOneway,
                    typeNames<typename Sig::Args>(std::make_index_sequence<Sig::kArgCount>{}),
                    {},
                    decodeArgumentsText<Entry::kMember>,
                    decodeReplyText<Entry::kMember>};
  if constexpr (Sig::kHasResult) m.resultType = TypeName<typename Sig::Result>::get();
  return m;
}

template <typename Table>
std::vector<catalog::Method> describeMethods(const Table& table) {
  return std::apply(
      [](const auto&... entry) { return std::vector<catalog::Method>{describeMethod(entry)...}; },
      table);
}

// Adds an interface to the catalog; called once per interface while the library loads.
bool registerInterface(const char* descriptor, std::vector<catalog::Method> (*describe)());

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
