#include "app/settings.h"

#include <fcntl.h>
#include <stdlib.h>
#include <strings.h>

#include <cstdio>
#include <string_view>

#include "core/encoding.h"
#include "core/open_path.h"
#include "core/settings_file.h"
#include "core/xdg_places.h"
#include "core/translation.h"

namespace quemira::app {

namespace {

constexpr std::string_view folder_key = "pictures";

// Our texts are code page 936; a terminal reads UTF-8.
void complain(const core::Text& text) {
  const std::string shown = core::utf8_from_text(core::concat("quemira: ", text, "\n"));
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

}  // namespace

std::optional<std::string> settings_file(const char* config_home, const char* home) {
  std::optional<std::string> file = core::config_home(config_home, home);
  if (file) *file += "/quemira/settings";
  return file;
}

std::optional<std::string> settings_file() {
  return settings_file(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<core::Text> remembered_folder(const std::string& settings) {
  const std::optional<std::string> folder = core::SettingsFile(settings).value(folder_key);
  // No path holds a NUL.
  if (!folder || !folder->starts_with('/') || folder->find('\0') != std::string::npos)
    return std::nullopt;
  return core::text_from_name(*folder);
}

bool remember_folder(const std::string& settings, const core::Text& folder) {
  const std::optional<std::string> problem =
      core::SettingsFile(settings).set(folder_key, core::utf8_from_text(folder));
  if (!problem) return true;
  complain(core::concat(core::translated(u8"记不住这个图片文件夹，设置文件："),
                        core::text_from_utf8(settings).value_or("?"), ": ", *problem));
  return false;
}

controls::Options remembered_options(const std::string& settings) {
  const core::SettingsFile stored(settings);
  controls::Options options;
  for (const controls::OptionSetting& setting : controls::option_settings(options)) {
    const std::optional<std::string> value = stored.value(setting.key);
    if (!value) continue;
    options = controls::with_setting(options, setting.key, *value).value_or(options);
  }
  return options;
}

bool remember_options(const std::string& settings, const controls::Options& before,
                      const controls::Options& after) {
  core::SettingsFile stored(settings);
  for (const controls::OptionSetting& setting : controls::changed_settings(before, after)) {
    const std::optional<std::string> problem = stored.set(setting.key, setting.value);
    if (!problem) continue;
    complain(core::concat(core::translated(u8"记不住选项，设置文件："),
                          core::text_from_utf8(settings).value_or("?"), ": ", *problem));
    return false;
  }
  return true;
}

std::optional<core::Text> unreadable_settings_notice(const std::optional<std::string>& settings) {
  if (!settings) return std::nullopt;
  const std::optional<std::string> problem = core::SettingsFile(*settings).unreadable();
  if (!problem) return std::nullopt;
  const core::Text told = core::translated(u8"设置文件读不了，游戏不会改它，这次也不记录训练：");
  const core::Text file = core::text_from_name(*settings);
  complain(core::concat(told, file, ": ", *problem));
  return core::concat(told, "\n", file);
}

bool record_turned_off(const std::optional<std::string>& settings) {
  if (!settings) return false;
  const core::SettingsFile stored(*settings);
  // A file that may say record=off, and cannot be read, is taken to say it.
  if (stored.unreadable()) return true;
  const std::optional<std::string> value = stored.value("record");
  return value && value->size() == 3 && strncasecmp(value->data(), "off", 3) == 0;
}

StartingRoot root_at_start(const std::optional<std::string>& settings) {
  const std::optional<core::Text> folder = settings ? remembered_folder(*settings) : std::nullopt;
  if (!folder) return {library::root_beside_program(), std::nullopt};
  // No window shows yet whose events a long search would hold up.
  if (core::open_path(core::utf8_from_text(*folder), O_PATH | O_DIRECTORY | O_CLOEXEC) &&
      library::offers_pictures(*folder, [] { return true; }) == true)
    return {library::root_named_by_player(*folder), std::nullopt};
  const core::Text gone = core::translated(u8"上次选的图片文件夹已不在或没有图片了，改用示例图片：");
  complain(core::concat(gone, *folder));
  return {library::root_beside_program(), core::concat(gone, "\n", *folder)};
}

}  // namespace quemira::app
