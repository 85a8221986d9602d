// Printing values for records' toString() and for tools: one overload per value kind.
// Numbers print in their shortest exact form, chars and bytes as numbers, strings quoted with
// C escapes, arrays as [a, b], records through their own toString(), interface references as
// the interface's name or null.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

const char* shortName(const char* descriptor);
[[nodiscard]] std::string quoted(const std::string& text);
// "int1 gnssLocation2" as {"int1", "gnssLocation2"}: a method table's argument names.
[[nodiscard]] std::vector<std::string> splitNames(const char* names);

template <typename T>
[[nodiscard]] std::string numberText(T v) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
  return std::string(buffer, result.ptr);
}

[[nodiscard]] inline std::string toText(bool v) { return v ? "true" : "false"; }
[[nodiscard]] inline std::string toText(int8_t v) { return numberText(int{v}); }
[[nodiscard]] inline std::string toText(char16_t v) { return numberText(unsigned{v}); }
[[nodiscard]] inline std::string toText(int32_t v) { return numberText(v); }
[[nodiscard]] inline std::string toText(int64_t v) { return numberText(v); }
[[nodiscard]] inline std::string toText(uint8_t v) { return numberText(unsigned{v}); }
[[nodiscard]] inline std::string toText(float v) { return numberText(v); }
[[nodiscard]] inline std::string toText(double v) { return numberText(v); }
[[nodiscard]] inline std::string toText(const std::string& v) { return quoted(v); }

template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
[[nodiscard]] std::string toText(E v) {
  return numberText(static_cast<std::underlying_type_t<E>>(v));
}

template <typename R, typename = decltype(std::declval<const R&>().toString())>
[[nodiscard]] std::string toText(const R& v) {
  return v.toString();
}

template <typename I>
[[nodiscard]] std::string toText(const std::shared_ptr<I>& v) {
  return v ? std::string(shortName(I::descriptor)) : std::string("null");
}

template <typename Sequence>
[[nodiscard]] std::string sequenceText(const Sequence& items) {
  std::string out = "[";
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    first = false;
    out += toText(item);
  }
  out += ']';
  return out;
}

template <typename T>
[[nodiscard]] std::string toText(const std::vector<T>& v) {
  return sequenceText(v);
}
template <typename T, size_t N>
[[nodiscard]] std::string toText(const std::array<T, N>& v) {
  return sequenceText(v);
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
