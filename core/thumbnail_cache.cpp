/*
 * Builds what reading and writing the shared thumbnail cache needs. It finds the cache folder from
 * the environment and turns a path into the %-escaped file URI whose MD5 names a thumbnail. It
 * also offers a bounded file read, an all-or-nothing private write and a modification time. A
 * caller goes from file_uri to thumbnail_path, then reads or writes the file at that path. Nothing
 * is shared between calls. The functions that open files hold their descriptor in a
 * FileDescriptor.
 */
#include "core/thumbnail_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "core/file_descriptor.h"
#include "core/md5.h"
#include "core/open_path.h"

namespace quemira::core {

namespace {

// Bytes a URI path holds as they are: letters, digits and the marks that
// the desktop's file managers leave unescaped when they name a file, so that
// the digest of our URI names the same thumbnail as theirs.
bool stays_in_uri_path(unsigned char byte) {
  // Only ASCII ranges pass, so every byte of 0x80 and above, such as each piece of a UTF-8
  // character, gets escaped.
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9'))
    return true;
  // '%' is not in the set, so a literal percent sign in a name becomes "%25", and a space becomes
  // "%20".
  return std::string_view("-_.!~*'()/&=:@+$,").find(static_cast<char>(byte)) !=
         std::string_view::npos;
}

// Makes each missing folder of the path's parent, for the owner alone.
bool make_parent_folders(const std::string& path) {
  // The search starts at 1 so the leading '/' gives no empty folder name, and it ends at the last
  // slash so the file itself is never made. For example, "/c/t/normal/x.png" makes "/c", "/c/t"
  // and "/c/t/normal".
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    // EEXIST counts as success, so folders that already exist are accepted whatever their mode.
    // The 0700 is further narrowed by the umask.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool write_all(int file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than it is offered, so the loop goes on with the rest.
    const ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A zero return is treated as failure, so the loop cannot spin without making progress.
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> thumbnail_cache_folder(const char* cache_home, const char* home) {
  // A relative XDG_CACHE_HOME is passed over in favour of HOME.
  if (cache_home && cache_home[0] == '/') return std::string(cache_home) + "/thumbnails";
  if (home && home[0] != '\0') return std::string(home) + "/.cache/thumbnails";
  return std::nullopt;
}

std::optional<std::string> thumbnail_cache_folder() {
  return thumbnail_cache_folder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

std::string file_uri(const std::string& path) {
  std::string absolute = path;
  if (!path.starts_with('/')) {
    char working[PATH_MAX];
    // When getcwd fails, the path stays relative and is escaped as it was given.
    if (getcwd(working, sizeof working)) absolute = std::string(working) + "/" + path;
  }
  constexpr char digits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : absolute) {
    const auto byte = static_cast<unsigned char>(c);
    if (stays_in_uri_path(byte)) {
      uri += c;
    } else {
      uri += '%';
      // High nibble first, then low, in upper-case hex. For example, byte 0xE5 gives "%E5".
      uri += digits[byte >> 4];
      uri += digits[byte & 15];
    }
  }
  return uri;
}

std::string thumbnail_path(const std::string& cache_folder, std::string_view size,
                           const std::string& uri) {
  // For example, folder "/c", size "normal" and a URI give "/c/normal/" followed by the URI's MD5
  // in hex and ".png".
  return cache_folder + "/" + std::string(size) + "/" + md5_hex(uri) + ".png";
}

std::optional<ByteData> read_small_file(const std::string& path, std::size_t most) {
  // O_NONBLOCK keeps opening a FIFO from hanging, and O_NOCTTY keeps a terminal from being taken
  // on. The checks that follow are made through fstat on this same descriptor, so they describe
  // the file that is then read.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  // Empty files and files larger than `most` give nothing. The size check comes before the buffer
  // is allocated.
  if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
      static_cast<std::uint64_t>(status.st_size) > most)
    return std::nullopt;
  ByteData bytes(static_cast<std::size_t>(status.st_size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    // If the file shrank after fstat, reading stops at its end and the buffer is cut to the bytes
    // actually read.
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

bool write_private_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (!make_parent_folders(path)) return false;
  // The temporary file lies in the same folder, so the rename stays on one file system and
  // replaces any old thumbnail in a single step.
  std::string temporary = path + ".XXXXXX";
  // mkstemp makes the file for the owner alone.
  const FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (!file) return false;
  if (!write_all(file.get(), bytes) || fchmod(file.get(), 0600) != 0 ||
      rename(temporary.c_str(), path.c_str()) != 0) {
    // On any failure after the temporary file exists, it is removed so that no partial file stays
    // behind.
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<std::int64_t> modification_time(const std::string& path) {
  const FileDescriptor file = open_path(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat status {};
  if (!file || fstat(file.get(), &status) != 0) return std::nullopt;
  // Only whole seconds are kept; the nanoseconds are dropped.
  return static_cast<std::int64_t>(status.st_mtim.tv_sec);
}

}  // namespace quemira::core
