#include "core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "core/encoding.h"
#include "core/file_descriptor.h"
#include "core/open_path.h"

namespace quemira::core {

namespace {

// Non-blocking, so that opening a pipe with no writer returns at once; no
// controlling terminal is taken by opening a terminal device.
constexpr int file_flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Fills the buffer from the start of the file; gives the count read, which
// is smaller when the file has shrunk, or nothing on a read error.
std::optional<std::size_t> read_into(int file, ByteData& bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = read(file, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

}  // namespace

ByteData read_whole_file(const Text& path) {
  if (path.empty()) return {};
  // Memory for a picture file's bytes is the file's to need, not the game's:
  // a file too big for it is a file that cannot be read.
  try {
    const FileDescriptor file = open_path(utf8_from_text(path), file_flags);
    if (!file) return {};
    struct stat status {};
    if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        status.st_size > std::numeric_limits<std::int32_t>::max())
      return {};
    ByteData bytes;
    bytes.resize(static_cast<std::size_t>(status.st_size));
    const std::optional<std::size_t> filled = read_into(file.get(), bytes);
    if (!filled) return {};
    bytes.resize(*filled);
    return bytes;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace quemira::core
