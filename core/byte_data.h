#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace quemira::core {

// Leaves new elements uninitialised on resize, so that a buffer about to be
// overwritten by a read is not filled with zeros first.
template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };

  DefaultInitAllocator() = default;
  template <typename U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U* place, Arguments&&... arguments) {
    std::allocator_traits<std::allocator<T>>::construct(
        static_cast<std::allocator<T>&>(*this), place, std::forward<Arguments>(arguments)...);
  }
};

// The undecoded bytes of a file. Equality is byte data equality: same count,
// same bytes; two empty byte data are equal. A resize that grows leaves the
// new bytes unset: whoever grows it writes them.
using ByteData = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

}  // namespace quemira::core
