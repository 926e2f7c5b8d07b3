#include "app/settings.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/encoding.h"
#include "core/file_descriptor.h"
#include "core/translation.h"

namespace quemira::app {

namespace {

constexpr std::string_view heading = "# Quemira: the picture folder last chosen in the window\n";
constexpr std::string_view folder_key = "pictures=";

// A folder line of the longest path the system takes, and some to spare.
constexpr std::size_t largest_settings = 8192;

// Our texts are code page 936; a terminal reads UTF-8.
void complain(const core::Text& text) {
  const std::string shown = core::utf8_from_text(core::concat("quemira: ", text, "\n"));
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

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

std::optional<std::string> settings_file(const char* config_home, const char* home) {
  constexpr std::string_view place = "/quemira/settings";
  // A relative path in the variable is no place at all, as for every program
  // that keeps its settings there.
  if (config_home != nullptr && config_home[0] == '/') return std::string(config_home) += place;
  if (home != nullptr && home[0] == '/') return (std::string(home) += "/.config") += place;
  return std::nullopt;
}

std::optional<std::string> settings_file() {
  return settings_file(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<core::Text> remembered_folder(const std::string& settings) {
  const std::optional<std::string> bytes = read_small_file(settings);
  if (!bytes || bytes->find('\0') != std::string::npos) return std::nullopt;
  std::optional<std::string_view> folder;
  std::string_view rest = *bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line.starts_with('#')) continue;
    if (!line.starts_with(folder_key) || folder) return std::nullopt;
    folder = line.substr(folder_key.size());
  }
  if (!folder || !folder->starts_with('/')) return std::nullopt;
  return core::text_from_name(*folder);
}

bool remember_folder(const std::string& settings, const core::Text& folder) {
  const std::string utf8 = core::utf8_from_text(folder);
  // The settings hold one folder a line.
  std::optional<std::string> problem;
  if (utf8.find('\n') != std::string::npos)
    problem = "the name holds a line break";
  else
    problem = replace_file(settings, core::concat(heading, folder_key, utf8, "\n"));
  if (!problem) return true;
  complain(core::concat(core::translated(u8"记不住这个图片文件夹，设置文件："),
                        core::text_from_utf8(settings).value_or("?"), ": ", *problem));
  return false;
}

library::PictureRoot root_at_start(const std::optional<std::string>& settings) {
  const std::optional<core::Text> folder = settings ? remembered_folder(*settings) : std::nullopt;
  if (!folder) return library::root_beside_program();
  struct stat status {};
  if (stat(core::utf8_from_text(*folder).c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    return library::root_named_by_player(*folder);
  complain(core::concat(core::translated(u8"记住的图片文件夹已不在，改用示例图片："), *folder));
  return library::root_beside_program();
}

}  // namespace quemira::app
