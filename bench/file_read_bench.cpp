// Figures for reading a whole file: a 51 MB file read by the game, set
// against the same file read into a buffer that was read into before, as
// `cat` reads, and against the other ways of preparing fresh memory for it.
// Every way runs by turns, round after round, after a first read that puts
// the file in the page cache; each figure is the median.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "core/encoding.h"
#include "core/file_read.h"

namespace {

namespace fs = std::filesystem;
using namespace quemira;

constexpr std::size_t file_bytes = std::size_t{51} << 20;
constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr int rounds = 15;

void row(const char* what, const char* pattern, double value) {
  std::printf("  %-60s ", what);
  std::printf(pattern, value);
  std::printf("\n");
}

// Reads the whole file into the buffer from its start.
void read_into(int file, std::uint8_t* buffer, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = pread(file, buffer + filled, size - filled, static_cast<off_t>(filled));
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
}

// Fresh anonymous memory of that size, read into and given back; `prepare`
// readies it first.
void read_into_fresh_mapping(int file, std::size_t size, int flags,
                             const std::function<void(void*, std::size_t)>& prepare) {
  const std::size_t length = size + huge_page;
  void* const mapping =
      mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
  if (mapping == MAP_FAILED) std::exit(1);
  const auto aligned = reinterpret_cast<std::uint8_t*>(
      (reinterpret_cast<std::uintptr_t>(mapping) + huge_page - 1) & ~(huge_page - 1));
  prepare(aligned, size);
  read_into(file, aligned, size);
  munmap(mapping, length);
}

}  // namespace

int main() {
  char pattern[] = "/tmp/quemira-file-read-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path folder = pattern;
  const fs::path path = folder / "photo.jpg";
  {
    // Bytes of no pattern, so that nothing along the way can take a shortcut.
    std::vector<std::uint8_t> bytes(file_bytes);
    std::uint64_t state = 88172645463325252ull;
    for (std::uint8_t& byte : bytes) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      byte = static_cast<std::uint8_t>(state);
    }
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      return 1;
    close(out);
  }
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return 1;
  const core::Text text_path = *core::text_from_utf8(path.string());

  std::vector<std::uint8_t> reused(file_bytes);
  read_into(file, reused.data(), reused.size());
  const auto none = [](void*, std::size_t) {};
  const auto huge = [](void* block, std::size_t size) { madvise(block, size, MADV_HUGEPAGE); };
  const auto huge_populated = [](void* block, std::size_t size) {
    madvise(block, size, MADV_HUGEPAGE);
    madvise(block, size, MADV_POPULATE_WRITE);
  };
  std::size_t game_bytes = 0;
  const auto medians = bench::interleaved_medians<8>(
      rounds, {[&] { read_into(file, reused.data(), reused.size()); },
               [&] {
                 bench::run({"sh", "-c", "exec cat \"$0\" >/dev/null", path.string()});
               },
               [&] { bench::run({"true"}); },
               [&] {
                 auto* buffer = static_cast<std::uint8_t*>(std::malloc(file_bytes));
                 read_into(file, buffer, file_bytes);
                 std::free(buffer);
               },
               [&] { read_into_fresh_mapping(file, file_bytes, 0, huge); },
               [&] { read_into_fresh_mapping(file, file_bytes, MAP_POPULATE, none); },
               [&] { read_into_fresh_mapping(file, file_bytes, 0, huge_populated); },
               [&] { game_bytes = core::read_whole_file(text_path).size(); }});
  // The file's own pages mapped: no copy at all, but the bytes are the
  // file's for as long as they are held, and change or vanish with it.
  const double mapped = bench::median_seconds(rounds, [&] {
    void* pages = mmap(nullptr, file_bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
    munmap(pages, file_bytes);
  });
  const auto [reused_read, cat, start_alone, malloc_read, huge_read, populate_read,
              huge_populate_read, game_read] = medians;

  std::printf("A whole-file read of a %.0f MiB file from the page cache, median of %d rounds\n",
              static_cast<double>(file_bytes) / 1048576.0, rounds);
  row("the game's read (bytes read)", "%8.0f", static_cast<double>(game_bytes));
  row("read into a buffer read into before, as cat reads", "%8.1f ms", reused_read * 1000);
  row("cat FILE >/dev/null, less starting a process", "%8.1f ms", (cat - start_alone) * 1000);
  row("malloc, then read", "%8.1f ms", malloc_read * 1000);
  row("fresh mapping with MADV_HUGEPAGE, then read", "%8.1f ms", huge_read * 1000);
  row("fresh mapping with MAP_POPULATE, then read", "%8.1f ms", populate_read * 1000);
  row("fresh mapping, huge pages, MADV_POPULATE_WRITE, then read", "%8.1f ms",
      huge_populate_read * 1000);
  row("the file itself mapped and populated (bytes not kept)", "%8.1f ms", mapped * 1000);
  row("the game's read", "%8.1f ms", game_read * 1000);
  row("game's read / reused buffer (goal at most 1.5)", "%8.2f", game_read / reused_read);

  close(file);
  fs::remove_all(folder);
  return 0;
}
