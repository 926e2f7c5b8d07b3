#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/options.h"
#include "settings/settings_file.h"

namespace {

// The settings are read from a path, so the input goes into a file that
// lives in memory only and is named through /proc.
int input_file() {
  static const int file = memfd_create("settings", MFD_CLOEXEC);
  return file;
}

}  // namespace

// Whatever the file holds, reading it never fails, a key's value is nothing
// or a piece of one line of the file, without a line break, and a folder
// read from it is an absolute path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int file = input_file();
  if (file < 0 || ftruncate(file, 0) != 0 ||
      pwrite(file, data, size, 0) != static_cast<ssize_t>(size))
    __builtin_trap();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const quemira::settings::SettingsFile settings("/proc/self/fd/" + std::to_string(file));
  const std::optional<std::string> folder = quemira::settings::values_in(settings).pictures;
  if (folder && (!folder->starts_with('/') || folder->find('\0') != std::string::npos))
    __builtin_trap();
  for (const quemira::settings::SettingKey& setting : quemira::settings::setting_keys()) {
    const std::string_view key = setting.name;
    const std::optional<std::string> value = settings.value(key);
    if (!value) continue;
    if (value->find('\n') != std::string::npos ||
        bytes.find(std::string(key) + "=" + *value) == std::string_view::npos)
      __builtin_trap();
  }
  return 0;
}
