// Byte vectors that do not zero what they grow into: a receiver sizes one for bytes that are
// about to be written over (from a socket, or a memcpy), so clearing them first is wasted work.
// Growing with an explicit value (resize(n, 0), assign(n, 0)) still fills as usual.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace binder_base {

template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
 public:
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() noexcept = default;
  template <typename U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value) {
    ::new (static_cast<void*>(p)) U;  // default-initialised: left as it is for bytes
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <typename T, typename U>
[[nodiscard]] bool operator==(const DefaultInitAllocator<T>&, const DefaultInitAllocator<U>&) {
  return true;
}
template <typename T, typename U>
[[nodiscard]] bool operator!=(const DefaultInitAllocator<T>&, const DefaultInitAllocator<U>&) {
  return false;
}

// The storage of a parcel's data, which received frames hand over without a copy.
using ParcelBytes = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;

}  // namespace binder_base
