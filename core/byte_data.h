#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/large_block.h"

namespace quemira::core {

// Leaves new elements uninitialised on resize, so that a buffer about to be
// overwritten by a read is not filled with zeros first; a large buffer comes
// with its pages present, so that the read costs no more than copying.
template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
 public:
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };

  DefaultInitAllocator() = default;
  template <typename U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    if (count * sizeof(T) >= large_block_bytes)
      return static_cast<T*>(allocate_large_block(count * sizeof(T)));
    return std::allocator<T>::allocate(count);
  }
  void deallocate(T* block, std::size_t count) noexcept {
    if (count * sizeof(T) >= large_block_bytes)
      release_large_block(block, count * sizeof(T));
    else
      std::allocator<T>::deallocate(block, count);
  }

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

// Byte data that never change once made, shared by whoever holds them
// instead of copied: a picture's bytes are stored once however many boxes
// hold them. Equality is byte data equality; the same bytes held twice are
// equal at once, without comparing them.
class SharedBytes {
 public:
  SharedBytes() = default;
  // Takes the buffer over without copying its bytes. Memory refused for
  // sharing them leaves no bytes, as memory refused for a picture leaves a
  // box without one.
  SharedBytes(ByteData&& bytes) noexcept {
    if (bytes.empty()) return;
    try {
      bytes_ = std::make_shared<const ByteData>(std::move(bytes));
    } catch (const std::bad_alloc&) {
    }
  }

  // Empty byte data when none are held.
  const ByteData& bytes() const {
    static const ByteData none;
    return bytes_ ? *bytes_ : none;
  }

  friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
    return a.bytes_ == b.bytes_ || a.bytes() == b.bytes();
  }

 private:
  std::shared_ptr<const ByteData> bytes_;
};

}  // namespace quemira::core
