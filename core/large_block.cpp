#include "core/large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>

namespace quemira::core {

namespace {

constexpr std::uintptr_t huge_page_bytes = std::uintptr_t{2} << 20;
// Enough for the bytes of a full board of large photos, which a refresh gives
// back just before it reads the next board's.
constexpr std::size_t most_kept_bytes = std::size_t{256} << 20;

std::size_t mapped_length(std::size_t bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

// Blocks given back, oldest first, their pages left in place for the next
// large buffer: memory that was written before costs no page fault and no
// clearing by the system.
struct KeptBlock {
  void* block;
  std::size_t length;
};

class KeptBlocks {
 public:
  // The smallest kept block of at least that length, cut to it; or nothing.
  void* take(std::size_t length) {
    KeptBlock found{};
    {
      const std::lock_guard lock(mutex_);
      auto best = blocks_.end();
      for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
        if (it->length >= length && (best == blocks_.end() || it->length < best->length)) best = it;
      if (best == blocks_.end()) return nullptr;
      found = *best;
      blocks_.erase(best);
      bytes_ -= found.length;
    }
    if (found.length > length)
      munmap(static_cast<std::uint8_t*>(found.block) + length, found.length - length);
    return found.block;
  }

  void keep(void* block, std::size_t length) {
    // Unneeded contents: under memory pressure the system may take the
    // pages back instead of writing them anywhere. Only whole huge pages are
    // advised: advice on part of one splits it into small pages, and the next
    // read into the block then costs about a quarter more.
    madvise(block, length & ~(huge_page_bytes - 1), MADV_FREE);
    std::deque<KeptBlock> released;
    {
      const std::lock_guard lock(mutex_);
      blocks_.push_back({block, length});
      bytes_ += length;
      while (bytes_ > most_kept_bytes) {
        released.push_back(blocks_.front());
        bytes_ -= blocks_.front().length;
        blocks_.pop_front();
      }
    }
    for (const KeptBlock& old : released) munmap(old.block, old.length);
  }

 private:
  std::mutex mutex_;
  std::deque<KeptBlock> blocks_;
  std::size_t bytes_ = 0;
};

KeptBlocks& kept_blocks() {
  // Never destroyed: blocks may be given back while the program ends.
  static KeptBlocks* const kept = new KeptBlocks;
  return *kept;
}

void* new_block(std::size_t length) {
  if (length > SIZE_MAX - huge_page_bytes) throw std::bad_alloc();
  // Mapped with room to start on a huge-page boundary, where the system can
  // back whole 2 MiB stretches with one page each; the room on either side is
  // given back at once.
  void* const mapping = mmap(nullptr, length + huge_page_bytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapping);
  const std::uintptr_t aligned = (start + huge_page_bytes - 1) & ~(huge_page_bytes - 1);
  if (aligned > start) munmap(mapping, aligned - start);
  const std::uintptr_t end = start + length + huge_page_bytes;
  if (end > aligned + length)
    munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
  void* const block = reinterpret_cast<void*>(aligned);
  // Advice: without huge pages the block has small ones.
  madvise(block, length, MADV_HUGEPAGE);
  return block;
}

}  // namespace

void* allocate_large_block(std::size_t bytes) {
  const std::size_t length = mapped_length(bytes);
  if (length < bytes) throw std::bad_alloc();
  void* block = kept_blocks().take(length);
  if (!block) block = new_block(length);
  // Pages the system took back meanwhile, or never gave, come now in one go
  // rather than one fault at a time as they are written; a kernel that cannot
  // do this leaves them to come as they are touched.
  if (madvise(block, length, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) {
    munmap(block, length);
    throw std::bad_alloc();
  }
  return block;
}

void release_large_block(void* block, std::size_t bytes) noexcept {
  try {
    kept_blocks().keep(block, mapped_length(bytes));
  } catch (const std::bad_alloc&) {
    munmap(block, mapped_length(bytes));
  }
}

}  // namespace quemira::core
