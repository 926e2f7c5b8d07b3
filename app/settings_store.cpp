#include "app/settings_store.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/file_descriptor.h"

namespace quemira::app {

namespace {

constexpr std::string_view heading = "# Quemira's settings";

// A folder line of the longest path the system takes, the game's other
// settings, and some to spare.
constexpr std::size_t largest_settings = 8192;

// The file's bytes when it is a regular file of at most largest_settings.
// Opened without waiting, so that a pipe with no writer gives nothing at
// once.
std::optional<std::string> read_small_file(const std::string& path) {
  const core::FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file) return std::nullopt;
  struct stat status {};
  if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size > static_cast<off_t>(largest_settings))
    return std::nullopt;
  // One byte more than allowed tells a file that grew meanwhile.
  std::string bytes(largest_settings + 1, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > largest_settings) return std::nullopt;
  bytes.resize(filled);
  return bytes;
}

std::vector<std::string> lines_of(const std::string& file) {
  const std::optional<std::string> bytes = read_small_file(file);
  if (!bytes || bytes->find('\0') != std::string::npos) return {};
  std::vector<std::string> lines;
  std::string_view rest = *bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    lines.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return lines;
}

// What follows the key's `=` on the line, when the line is the key's. A
// file saved by an editor that ends lines with CR LF means the same values.
std::optional<std::string_view> value_on(std::string_view line, std::string_view key) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (!line.starts_with(key) || line.substr(key.size(), 1) != "=") return std::nullopt;
  return line.substr(key.size() + 1);
}

bool write_all(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes the bytes to a new file beside `path` and renames it over `path`;
// the reason when that fails.
std::optional<std::string> replace_file(const std::string& path, std::string_view bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return error.message();
  std::string temporary = (folder / ".settings-XXXXXX").string();
  core::FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (!file) return std::strerror(errno);
  const bool written = write_all(file.get(), bytes) && fsync(file.get()) == 0;
  const int write_error = errno;
  file = core::FileDescriptor();
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return std::nullopt;
  const int error_number = written ? errno : write_error;
  unlink(temporary.c_str());
  return std::strerror(error_number);
}

}  // namespace

Settings::Settings(std::string file) : file_(std::move(file)), lines_(lines_of(file_)) {}

std::optional<std::string> Settings::value(std::string_view key) const {
  std::optional<std::string_view> found;
  for (const std::string& line : lines_) {
    const std::optional<std::string_view> value = value_on(line, key);
    if (!value) continue;
    if (found) return std::nullopt;
    found = value;
  }
  if (!found) return std::nullopt;
  return std::string(*found);
}

std::optional<std::string> Settings::set(std::string_view key, std::string_view value) {
  if (value.find('\n') != std::string_view::npos || value.ends_with('\r'))
    return "the value holds a line break";
  std::vector<std::string> lines = lines_of(file_);
  std::vector<std::string> kept;
  if (lines.empty()) kept.emplace_back(heading);
  const std::string line = std::string(key) + "=" + std::string(value);
  bool placed = false;
  for (std::string& old : lines) {
    if (!value_on(old, key))
      kept.push_back(std::move(old));
    else if (!placed) {
      kept.push_back(line);
      placed = true;
    }
  }
  if (!placed) kept.push_back(line);
  lines_ = std::move(kept);
  std::string bytes;
  for (const std::string& each : lines_) (bytes += each) += '\n';
  return replace_file(file_, bytes);
}

}  // namespace quemira::app
