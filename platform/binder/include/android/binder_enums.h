/*
 * Host stand-in for the binder NDK: iterating over the values of an interface enum.
 *
 * Code for an enum E specialises ndk::internal::enum_values<E> with an array of its values; then
 *
 *   for (E value : ndk::enum_range<E>()) ...
 *
 * visits them in declaration order.
 */
#pragma once

#include <array>
#include <iterator>

namespace ndk {
namespace internal {

/* The values of EnumType, specialised for each enum (a std::array of its values). */
template <typename EnumType>
extern std::array<EnumType, 0> enum_values;

}  // namespace internal

/* The values of EnumType, for range-for. */
template <typename EnumType>
struct enum_range {
  constexpr auto begin() const { return std::begin(internal::enum_values<EnumType>); }
  constexpr auto end() const { return std::end(internal::enum_values<EnumType>); }
};

}  // namespace ndk
