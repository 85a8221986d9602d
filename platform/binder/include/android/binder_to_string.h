/*
 * Host stand-in for the binder NDK: text forms of interface values, for toString() of records
 * and for logs (namespace android::internal).
 *
 *   numbers       decimal (char16_t as its code)        bool       "true" / "false"
 *   strings       as they are                           enums      toString(value), else the number
 *   records       value.toString()                      binders    "binder:0x<address>" or "(null)"
 *   descriptors   "fd:<number>"                         optional, unique_ptr, shared_ptr: "(null)"
 *   vectors and arrays  "[a, b, c]"
 */
#pragma once

#include <android/binder_auto_utils.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace android {
namespace internal {

namespace details {

template <typename T, typename = void>
struct hasToStringMember : std::false_type {};
template <typename T>
struct hasToStringMember<T, std::void_t<decltype(std::declval<const T&>().toString())>>
    : std::true_type {};

template <typename T, typename = void>
struct hasToStringFree : std::false_type {};
template <typename T>
struct hasToStringFree<T, std::void_t<decltype(toString(std::declval<const T&>()))>>
    : std::true_type {};

template <typename T, typename = void>
struct isIterable : std::false_type {};
template <typename T>
struct isIterable<T, std::void_t<decltype(std::begin(std::declval<const T&>())),
                                 decltype(std::end(std::declval<const T&>()))>> : std::true_type {};

template <typename T>
struct dependentFalse : std::false_type {};

}  // namespace details

template <typename T>
[[nodiscard]] std::string ToString(const T& value);

template <typename T>
[[nodiscard]] std::string ToString(const std::optional<T>& value) {
  return value ? ToString(*value) : "(null)";
}
template <typename T>
[[nodiscard]] std::string ToString(const std::unique_ptr<T>& value) {
  return value ? ToString(*value) : "(null)";
}
template <typename T>
[[nodiscard]] std::string ToString(const std::shared_ptr<T>& value) {
  return value ? ToString(*value) : "(null)";
}

template <typename T>
[[nodiscard]] std::string ToString(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char16_t>) {
    return std::to_string(static_cast<uint32_t>(value));
  } else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t>) {
    return std::to_string(static_cast<int>(value));
  } else if constexpr (std::is_arithmetic_v<T>) {
    std::ostringstream out;
    out << value;
    return out.str();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, ndk::SpAIBinder>) {
    if (value.get() == nullptr) return "(null)";
    char text[32];
    std::snprintf(text, sizeof text, "binder:%p", static_cast<const void*>(value.get()));
    return text;
  } else if constexpr (std::is_same_v<T, ndk::ScopedFileDescriptor>) {
    return "fd:" + std::to_string(value.get());
  } else if constexpr (details::hasToStringMember<T>::value) {
    return value.toString();
  } else if constexpr (std::is_enum_v<T> && details::hasToStringFree<T>::value) {
    return toString(value);
  } else if constexpr (std::is_enum_v<T>) {
    return ToString(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (details::isIterable<T>::value) {
    std::string out = "[";
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ", ";
      first = false;
      out += ToString(element);
    }
    return out + "]";
  } else {
    static_assert(details::dependentFalse<T>::value, "android::internal::ToString: no text form");
  }
}

}  // namespace internal
}  // namespace android
