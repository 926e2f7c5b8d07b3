#pragma once

#include <cstddef>

namespace quemira::core {

// Buffers from this size up are mapped from the system on their own, ready
// to be written, and kept for the next one when given back: a whole picture
// file read into fresh memory otherwise pays a page fault and the clearing of
// every 4 KiB it fills, which costs several times the read.
inline constexpr std::size_t large_block_bytes = std::size_t{1} << 20;

// A block of at least `bytes` bytes, its pages already present (in huge pages
// where the system gives them), or std::bad_alloc when the system has no
// memory for it. Its bytes are unset. Safe on any thread.
void* allocate_large_block(std::size_t bytes);
// Gives back a block from allocate_large_block with the same byte count.
void release_large_block(void* block, std::size_t bytes) noexcept;

}  // namespace quemira::core
