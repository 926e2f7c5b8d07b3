#include "settings/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/file_descriptor.h"

namespace quemira::settings {

namespace {

constexpr std::string_view heading = "# Quemira's settings";

// The file's bytes when it is a regular file of at most largest_settings, or
// none when there is no file; else why it cannot be read. Opened without
// waiting, so that a pipe with no writer is told at once.
struct FileBytes {
  std::string bytes;
  std::optional<Fault> unreadable;
};

Fault system_fault(int error) { return {Fault::Cause::system, error}; }

FileBytes read_settings_file(const std::string& path) {
  const core::FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file) {
    if (errno == ENOENT) return {};
    return {{}, system_fault(errno)};
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return {{}, system_fault(errno)};
  if (!S_ISREG(status.st_mode)) return {{}, Fault{Fault::Cause::not_a_file}};
  const Fault too_large{Fault::Cause::too_large};
  if (status.st_size > static_cast<off_t>(largest_settings)) return {{}, too_large};
  // Sized by the file, with a byte more that tells a file that grew
  // meanwhile; such a file is read on, up to one byte past the limit.
  std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {{}, system_fault(errno)};
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    if (filled < bytes.size()) continue;
    if (bytes.size() > largest_settings) break;
    bytes.resize(largest_settings + 1);
  }
  if (filled > largest_settings) return {{}, too_large};
  bytes.resize(filled);
  return {std::move(bytes), std::nullopt};
}

// A NUL is a byte like any other here: it ends neither a line nor the file.
std::vector<std::string> lines_in(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    lines.emplace_back(bytes.substr(0, end));
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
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

// The lines with the key's given this value: its first line replaced and any
// later one dropped, or a line added at the end, every other line kept.
std::vector<std::string> with_line(std::vector<std::string> lines, std::string_view key,
                                   std::string_view value) {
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
  return kept;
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

// Names as mkostemp makes them from ".settings-XXXXXX": six letters or
// digits in place of the X's.
constexpr std::string_view temporary_prefix = ".settings-";
constexpr std::size_t temporary_letters = 6;

bool is_temporary_name(std::string_view name) {
  if (name.size() != temporary_prefix.size() + temporary_letters ||
      !name.starts_with(temporary_prefix))
    return false;
  return std::all_of(name.begin() + temporary_prefix.size(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

// Removes the temporary files of writes that were killed before they renamed
// theirs. Called with the folder locked, which every write holds from making
// its temporary file to renaming it, so such a file is no write under way.
// Only regular files of this user named as the game names them: another
// program's file, a folder or a link is left alone.
void remove_abandoned_temporaries(int folder) {
  const int listed = dup(folder);
  if (listed < 0) return;
  DIR* listing = fdopendir(listed);
  if (listing == nullptr) {
    close(listed);
    return;
  }
  while (const dirent* entry = readdir(listing)) {
    if (!is_temporary_name(entry->d_name)) continue;
    struct stat status {};
    if (fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == geteuid())
      unlinkat(folder, entry->d_name, 0);
  }
  closedir(listing);
}

// Makes the settings' folder when it is missing and locks it against other
// writes of the settings, which may come from another game: each waits for
// the other's few milliseconds, so that neither loses what the other wrote.
// The lock goes with the descriptor, also when a game is killed. Once
// locked, what killed writes left is removed; where the file system keeps
// no locks, nothing is. The fault when the folder cannot be had.
std::optional<Fault> lock_folder(const std::string& path, core::FileDescriptor& locked) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return system_fault(error.value());
  locked = core::FileDescriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!locked) return system_fault(errno);
  int lock;
  do lock = flock(locked.get(), LOCK_EX);
  while (lock != 0 && errno == EINTR);
  if (lock == 0) remove_abandoned_temporaries(locked.get());
  return std::nullopt;
}

// Writes the bytes to a new file beside `path` and renames it over `path`;
// the fault when that fails.
std::optional<Fault> replace_file(const std::string& path, std::string_view bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::string temporary = (folder / temporary_prefix).string() + "XXXXXX";
  core::FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (!file) return system_fault(errno);
  const bool written = write_all(file.get(), bytes) && fsync(file.get()) == 0;
  const int write_error = errno;
  file = core::FileDescriptor();
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return std::nullopt;
  const int error_number = written ? errno : write_error;
  unlink(temporary.c_str());
  return system_fault(error_number);
}

}  // namespace

SettingsFile::SettingsFile(std::string file) : file_(std::move(file)) {
  FileBytes read = read_settings_file(file_);
  lines_ = lines_in(read.bytes);
  unreadable_ = std::move(read.unreadable);
}

std::optional<std::string> SettingsFile::value(std::string_view key) const {
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
    if (const std::optional<std::string_view> value = value_on(*line, key))
      return std::string(*value);
  return std::nullopt;
}

std::optional<Fault> SettingsFile::set(std::string_view key, std::string_view value) {
  if (value.find('\n') != std::string_view::npos || value.ends_with('\r'))
    return Fault{Fault::Cause::line_break};
  core::FileDescriptor locked;
  const std::optional<Fault> no_folder = lock_folder(file_, locked);
  const FileBytes read = read_settings_file(file_);
  // What cannot be read cannot be kept: the file stays as it is, and the
  // value holds for this run alone.
  if (read.unreadable) {
    lines_ = with_line(std::move(lines_), key, value);
    return read.unreadable;
  }
  lines_ = with_line(lines_in(read.bytes), key, value);
  std::string bytes;
  for (const std::string& each : lines_) (bytes += each) += '\n';
  if (no_folder) return no_folder;
  // A file the game would not read back would lose every setting in it.
  if (bytes.size() > largest_settings) return Fault{Fault::Cause::would_grow_too_large};
  return replace_file(file_, bytes);
}

}  // namespace quemira::settings
