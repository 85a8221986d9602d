// Text of record fields for toString(): integers in decimal, floating-point numbers in their
// shortest form that reads back to the same value (std::to_chars), so that printing a record
// and parsing its text loses nothing, and records of every package print numbers alike.
#pragma once

#include <charconv>
#include <string>

namespace aidl::android::hardware::gnss::internal {

template <typename T>
[[nodiscard]] std::string numberText(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace aidl::android::hardware::gnss::internal
